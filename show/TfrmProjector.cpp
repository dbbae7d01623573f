#include "show/TfrmProjector.h"

TfrmProjector* frmProjector = nullptr;

TfrmProjector::TfrmProjector() {
    setWindowTitle("frmProjector");
    resize(536, 348);
}

TfrmProjector::~TfrmProjector() = default;

void TfrmProjector::FormCreate() { hide(); }

void TfrmProjector::FormKeyDown(std::uint16_t) {}
