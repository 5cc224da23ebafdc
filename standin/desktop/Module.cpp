/*
 * Binds the exports of a business module and turns its text descriptions into a menu. Load() must
 * come first, since Of() calls the exports it resolved.
 */
#include "standin/desktop/Module.h"

#include "formats/Errors.h"
#include "formats/Gbk.h"

#include <QHash>
#include <QLibrary>
#include <QRegularExpression>

namespace standin {

ModuleExports ModuleExports::Load(const QString& path)
{
    // The first resolve() loads the library, so a missing file is reported there too. Destroying a
    // QLibrary does not unload it, and the pointers stay valid after the return.
    QLibrary library(path);
    const auto resolve = [&library]<class Function>(Function*& function, const char* name) {
        function = reinterpret_cast<Function*>(library.resolve(name));
        if (!function)
            throw Error(library.errorString());
    };

    ModuleExports module{};
    resolve(module.init, "BizInit");
    resolve(module.uninit, "BizUninit");
    resolve(module.getCategory, "BizGetCategory");
    resolve(module.getAllEntry, "BizGetAllEntry");
    resolve(module.getLayout, "BizGetLayout");
    resolve(module.entry, "BizEntry");
    resolve(module.execFlow, "BizExecFlow");
    resolve(module.getModalForm, "BizGetModalForm");
    resolve(module.getDevInfo, "BizGetDevInfo");
    return module;
}

ModuleMenu ModuleMenu::Of(const ModuleExports& module)
{
    QHash<QString, QString> captions;
    // Lines have the form entry=caption and are cut at the first equals sign, so E=A=B gives E the
    // caption A=B.
    for (const QString& line : FromGbk(module.getAllEntry()).split('\r'))
        captions.insert(line.section('=', 0, 0), line.section('=', 1));

    ModuleMenu menu{.caption = FromGbk(module.getCategory()).section('=', 1)};
    // M12=Unit.Open( gives menu number 12 and entry Open. The layout decides which items appear
    // and in what order; an entry without a caption line gets an empty one.
    const QRegularExpression layoutLine(R"(M(\d+)=\w+\.(\w+)\()");
    for (const QRegularExpressionMatch& line : layoutLine.globalMatch(FromGbk(module.getLayout())))
        menu.items.append({line.captured(2), captions.value(line.captured(2)), line.captured(1).toInt()});
    return menu;
}

} // namespace standin
