#include "formats/Gbk.h"
#include "formats/IniFile.h"
#include "printing/Autoprt.h"
#include "support/Mutator.h"
#include "support/Testing.h"

#include <QTemporaryDir>

namespace {

/// A proof's variables, some long enough to go on over several lines.
const std::pair<const char*, const char*> kVariables[] = {
    {"sub_header", "电子协议签署凭证"},
    {"branch_name", "总部营业部"},
    {"serial_no", "20261229000123"},
    {"client_name", "欧阳思源国际贸易有限责任公司上海分公司"},
    {"client_id", "100001"},
    {"fund_account", "100001"},
    {"id_kind", "身份证"},
    {"id_no", "990101198607110124"},
    {"acct_exch_type", "C01 开放式基金"},
    {"agree_type", "! 风险揭示书"},
    {"agree_model_no", "2016112400000007"},
    {"prod_name", "稳健增利一号"},
    {"sign_status", "已签署"},
    {"sign_date", "20261229"},
    {"csfc_end_date", "20271229"},
    {"op_remark", "客户本人到柜台办理，已当面告知风险并确认理解全部条款内容，签字确认"},
    {"operator_no", "8888"},
    {"date", "2026/12/29"},
    {"time", "10:15:30"},
    {"curr_date", "20261229"},
    {"exchange_type", "1 上海"},
    {"stock_code", "510050,510300,510500,159915,159919"},
    {"amount", "12345.67"},
};

/// No template line here holds 64 fields, and no field is wider than the engine allows.
constexpr qsizetype kLongestLine = 64 * TAutoPrt::kMaxWidth;

class DamagedVoucher : public testing::Test {
protected:
    /// The station's voucher settings, as a station keeps them: in GBK.
    static QByteArray StationSettings()
    {
        return ToGbk(
            QString::fromUtf8(ReadFile(QT_TESTCASE_SOURCEDIR "/../standin/station/Trade/uservouc.ini")));
    }

    /// Asks for every proof type of the settings and prints the template of each, with these variables. A
    /// voucher has the lines that its template allows, a bad line is reported as such, and the variables
    /// are as they were afterwards. Gives the number of vouchers printed.
    int PrintEveryProof(const QByteArray& settings, const std::vector<TPrtData>& variables)
    {
        WriteFile(path, settings);
        QStringList warnings;
        TAutoPrt engine(path, '0', folder.filePath("none.so"),
                        {.ask = [](const QString&) { return true; },
                         .warn = [&](const QString& warning) { warnings.append(warning); }});
        for (const TPrtData& variable : variables)
            engine.SetValue(variable.name, variable.value);
        const std::vector<TPrtData> before = engine.Variables();
        int vouchers = 0;

        for (const QString& key : engine.Settings().ReadKeys("YYB_")) {
            const int proofType = key.toInt();
            QString section;
            if (!engine.CheckProofPrint(proofType) || !engine.GetTemplateName(proofType, section))
                continue;
            ++vouchers;
            qsizetype lines = 0;
            engine.PrintVoucher(section, [&](const QByteArray& line) {
                ++lines;
                EXPECT_LE(line.size(), kLongestLine);
            });
            EXPECT_LE(lines, TAutoPrt::kMaxWidth + 1 + TAutoPrt::kMaxEntries + 1) << section;
            EXPECT_EQ(engine.Lines().size(), std::size_t(engine.Template().lastLine)) << section;
            EXPECT_TRUE(std::none_of(engine.Lines().begin(), engine.Lines().end(), [](const TVoucData& line) {
                return line.continuation;
            })) << section;
        }
        for (const QString& warning : warnings)
            EXPECT_TRUE(warning.startsWith("凭条配置格式错误：\r\n")) << warning;
        EXPECT_EQ(engine.Variables().size(), before.size());
        for (std::size_t i = 0; i < std::min(before.size(), engine.Variables().size()); ++i)
            EXPECT_EQ(engine.Variables()[i].value, before[i].value) << before[i].name;
        return vouchers;
    }

    static std::vector<TPrtData> Variables()
    {
        std::vector<TPrtData> variables;
        for (const auto& [name, value] : kVariables)
            variables.push_back({name, value});
        return variables;
    }

    QTemporaryDir folder;
    const QString path = folder.filePath("uservouc.ini");
};

TEST_F(DamagedVoucher, PrintsWhatItsTemplatesAllowAndLeavesTheVariables)
{
    const QByteArray settings = StationSettings();
    ASSERT_EQ(PrintEveryProof(settings, Variables()), 5);
    ForEachMutant(settings, 1000, 60,
                  [&](const QByteArray& mutant) { (void)PrintEveryProof(mutant, Variables()); });

    // One template line, written twice so that a long value goes on over the same line, and the damage
    // falls on its fields and codes.
    const QByteArray line =
        ToGbk(u"#027E┃&client_name(-C,8)┃&op_remark(S,6)&&&sign_date(-Z,10)&serial_no(I,3,4)"
              u"&amount(B,16)&amount(-F,8,2)&client_id(-D,3)┃#012");
    ForEachMutant(line, 3000, 200, [&](const QByteArray& mutant) {
        const QByteArray lines = "L1=" + mutant + "\nL2=" + mutant + "\nL3=&client_name(-C,4)\n";
        (void)PrintEveryProof("[YYB_]\n1=T\n[T]\nSHOW=0\ncount=3\n" + lines, Variables());
    });

    // The values come from the counter, and a name may go on over several lines.
    std::vector<TPrtData> variables = Variables();
    const auto valueOf = [&](const char* name) -> QString& {
        return std::find_if(variables.begin(), variables.end(),
                            [&](const TPrtData& v) { return v.name == name; })
            ->value;
    };
    ForEachMutant(ToGbk(valueOf("client_name")), 2000, 40, [&](const QByteArray& mutant) {
        for (const char* name : {"client_name", "op_remark", "stock_code"})
            valueOf(name) = FromGbk(mutant);
        (void)PrintEveryProof(settings, variables);
    });
}

} // namespace
