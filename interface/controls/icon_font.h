// The icon set's font, registered from the program's own resources where
// they lie. Through a FontLoader, Qt read the compiled-in file onto the heap
// twice (once to register it, once more for FreeType): about a megabyte that
// a pet carried all day for a few dozen small icons.
#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace drovix::controls {

class IconFont : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString family READ family CONSTANT)
public:
    explicit IconFont(QObject* parent = nullptr) : QObject(parent) {}

    QString family() const { return registeredFamily(); }

    // Registers the font once per process and names its family; empty when
    // the font cannot be read (the icons then draw nothing).
    static QString registeredFamily();
};

}  // namespace drovix::controls
