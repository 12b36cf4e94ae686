#include "tests/apsim/primary_ssid_ties.h"

#include "tests/apsim/model_template.h"

namespace apsim {

namespace {

// One tie below the private prefix: the radio's object and the primary
// row's, each as the parts after the prefix; the radio's number follows
// where a family keeps two radios.
struct PrimaryTie
{
    std::vector<oid> radioObject;
    std::vector<oid> primaryRowObject;
};

constexpr oid kTrvRadios = 2;

std::vector<PrimaryTie> TrvTies()
{
    // Security columns of the radio and the Multi-SSID columns that hold them.
    const std::pair<oid, oid> kSecurityColumns[] = {{2, 6}, {3, 7}, {4, 8}, {5, 12}, {6, 11}, {8, 13}};
    std::vector<PrimaryTie> ties;
    for (oid radio = 1; radio <= kTrvRadios; ++radio) {
        ties.push_back({{2, 1, 3, 3, 1, 1, 1, 2, radio}, {3, 3, 3, 1, 4, radio, 1}});
        for (const auto &[security, mssid] : kSecurityColumns)
            ties.push_back({{2, 1, 3, 3, 2, 1, 1, security, radio}, {3, 3, 3, 1, mssid, radio, 1}});
    }
    return ties;
}

std::vector<PrimaryTie> TrxTies()
{
    const std::pair<oid, oid> kSecurityColumns[] = {{1, 5}, {2, 6}, {3, 7}, {4, 11}, {5, 10}};
    std::vector<PrimaryTie> ties{{{2, 1, 3, 3, 1, 1, 1, 1, 1}, {3, 3, 3, 1, 3, 1}}};
    for (const auto &[security, mssid] : kSecurityColumns)
        ties.push_back({{2, 1, 3, 3, 2, 1, 1, security, 1}, {3, 3, 3, 1, mssid, 1}});
    return ties;
}

int FindBelow(const ModelTemplate &model, const std::vector<oid> &prefix, const std::vector<oid> &suffix)
{
    std::vector<oid> name = prefix;
    name.insert(name.end(), suffix.begin(), suffix.end());
    return model.Find(name.data(), name.size());
}

} // namespace

std::vector<std::pair<int, int>> PrimarySsidTies(const ModelTemplate &model, const std::vector<oid> &privatePrefix)
{
    std::vector<std::pair<int, int>> found;
    if (privatePrefix.empty())
        return found;
    std::vector<PrimaryTie> ties = TrvTies();
    const std::vector<PrimaryTie> trx = TrxTies();
    ties.insert(ties.end(), trx.begin(), trx.end());
    for (const PrimaryTie &tie : ties) {
        const int radio = FindBelow(model, privatePrefix, tie.radioObject);
        const int row = FindBelow(model, privatePrefix, tie.primaryRowObject);
        if (radio < 0 || row < 0 || model.Objects()[size_t(radio)].letter != model.Objects()[size_t(row)].letter)
            continue;
        found.emplace_back(row, radio);
    }
    return found;
}

} // namespace apsim
