// Finding a view's object by its objectName, as tests and the end-to-end
// launcher reach into windows.
#pragma once

#include <QObject>
#include <QQuickItem>
#include <QString>

namespace drovix::core {

// Items made by a Loader or a delegate are not always QObject children of
// their visual parent, so both trees are searched.
inline QObject* findNamedObject(QObject* root, const QString& name) {
    if (!root) return nullptr;
    if (root->objectName() == name) return root;
    for (QObject* child : root->children())
        if (QObject* found = findNamedObject(child, name)) return found;
    if (auto* item = qobject_cast<QQuickItem*>(root))
        for (QQuickItem* child : item->childItems())
            if (QObject* found = findNamedObject(child, name)) return found;
    return nullptr;
}

}  // namespace drovix::core
