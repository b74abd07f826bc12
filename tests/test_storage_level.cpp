// When a page gets a fresh profile, the rule on its own: the process's level
// with no page's storage in it, and 48 MiB above it.
#include "rules/StorageLevel.h"

#include <QTest>

using namespace lanque;

namespace {

constexpr qint64 MiB = 1024;

// A page to be made with the process at `residentKiB`, on a profile that has
// had pages or not, and whether it is expected to get a fresh one; or, with
// `gone`, a profile gone with the process left at `residentKiB`.
struct Step {
    qint64 residentKiB;
    bool hasHadPages = true;
    bool fresh = false;
    bool gone = false;
};

struct LevelCase {
    const char *name;
    QList<Step> steps;
    qint64 levelKiB; // after them
};

const QList<LevelCase> LevelCases{
    {"the first page: its cost taken as the allowance", {{100 * MiB, false}}, 148 * MiB},
    {"up to the allowance above the level: the same profile",
     {{100 * MiB, false}, {196 * MiB}},
     148 * MiB},
    {"past it: a fresh one", {{100 * MiB, false}, {196 * MiB + 1, true, true}}, 148 * MiB},
    {"the level falls to the lowest seen",
     {{100 * MiB, false}, {120 * MiB}, {130 * MiB}, {168 * MiB + 1, true, true}},
     120 * MiB},
    {"and not below what is left once a profile has gone",
     {{100 * MiB, false}, {120 * MiB}, {140 * MiB, true, false, true}},
     140 * MiB},
    {"a profile that has had no page keeps the level",
     {{100 * MiB, false}, {90 * MiB, false}, {500 * MiB, false}},
     148 * MiB},
};

} // namespace

class TestStorageLevel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theRule_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < LevelCases.size(); ++i)
            QTest::newRow(LevelCases.at(i).name) << i;
    }
    void theRule() {
        QFETCH(int, index);
        StorageLevel level;
        for (const Step &step : LevelCases.at(index).steps) {
            if (step.gone)
                level.profileGone(step.residentKiB);
            else
                QCOMPARE(level.freshProfileFor(step.residentKiB, step.hasHadPages), step.fresh);
        }
        QCOMPARE(level.levelKiB(), LevelCases.at(index).levelKiB);
    }
};

QTEST_APPLESS_MAIN(TestStorageLevel)

#include "test_storage_level.moc"
