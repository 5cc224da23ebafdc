#pragma once

#include "contract/Exports.h"

#include <QList>
#include <QString>

namespace standin {

/// All that the desktop knows of a business module.
struct ModuleExports {
    /// Loads the library for the rest of the process. Raises when it or one of its exports is missing.
    static ModuleExports Load(const QString& path);

    decltype(BizInit)* init;
    decltype(BizUninit)* uninit;
    decltype(BizGetCategory)* getCategory;
    decltype(BizGetAllEntry)* getAllEntry;
    decltype(BizGetLayout)* getLayout;
    decltype(BizEntry)* entry;
    decltype(BizExecFlow)* execFlow;
    decltype(BizGetModalForm)* getModalForm;
    decltype(BizGetDevInfo)* getDevInfo;
};

struct MenuItem {
    QString entry;
    QString caption;
    int menuId = 0;
};

/// The module's menu, as its discovery exports describe it.
struct ModuleMenu {
    static ModuleMenu Of(const ModuleExports& module);

    QString caption;
    QList<MenuItem> items;
};

} // namespace standin
