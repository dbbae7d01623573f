#pragma once
// A picture kind for tests, registered for the extension "solid": the file's text is
// "WIDTH HEIGHT #RRGGBB", optionally followed by " fail-draw" (the first draw raises EJPEG, as a
// JPEG does that fails to decode). It fills its rectangle with the colour.

#include <QColor>
#include <QPainter>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "base/Exceptions.h"
#include "pictures/FileFormats.h"
#include "pictures/TGraphic.h"

class SolidGraphic : public TGraphic {
public:
    struct Data {
        int width = 0, height = 0;
        QColor color;
        bool failDraw = false;
        bool failed = false;
    };

    void LoadFromBytes(std::shared_ptr<const FileContent> bytes) override {
        std::istringstream in(std::string(bytes->begin(), bytes->end()));
        auto data = std::make_shared<Data>();
        std::string color, flag;
        if (!(in >> data->width >> data->height >> color))
            throw EInvalidGraphic("Bitmap image is not valid");
        data->color = QColor(QString::fromStdString(color));
        data->failDraw = (in >> flag) && flag == "fail-draw";
        data_ = data;
    }
    int Width() const override { return data_ ? data_->width : 0; }
    int Height() const override { return data_ ? data_->height : 0; }
    void Draw(QPainter& canvas, const QRect& rect) override {
        if (data_->failDraw && !data_->failed) {
            data_->failed = true;
            throw EJPEG("JPEG error #61");
        }
        canvas.fillRect(rect, data_->color);
    }
    std::unique_ptr<TGraphic> Clone() const override {
        auto copy = std::make_unique<SolidGraphic>();
        copy->data_ = data_;
        return copy;
    }

private:
    std::shared_ptr<Data> data_;
};

inline void registerSolidGraphic() {
    static bool done = false;
    if (done) return;
    done = true;
    registerFileFormat("solid", "Solid colour (tests)",
                       [] { return std::unique_ptr<TGraphic>(new SolidGraphic); });
}

// Writes a picture file of the test kind; returns its path.
inline std::string writeSolid(const std::filesystem::path& dir, const std::string& name, int width,
                              int height, const char* color = "#ff0000", const char* flag = "") {
    registerSolidGraphic();
    const std::filesystem::path path = dir / name;
    std::ofstream(path) << width << ' ' << height << ' ' << color << ' ' << flag;
    return path.string();
}
