#pragma once
// A face chosen by its metrics for texts that must fit a given width: the preferred font when
// the widest text fits it, else a narrow face of the same size, else the preferred face one
// pixel smaller at a time (the smallest size tried when nothing fits).

#include <QFont>
#include <QStringList>

QFont fontThatFits(const QFont& preferred, const QStringList& texts, int width);
