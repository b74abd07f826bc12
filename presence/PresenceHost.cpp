/*
 * Hands out askers at once and puts off loading the module until one of them gets a question. That
 * first ask() calls back into the host's module(), which tries the load once for all askers; the
 * asker then passes questions on to the one the module makes. Without a module, the asker answers
 * for itself.
 */
#include "presence/PresenceHost.h"
#include "terminal/TerminalLines.h"

#include "ProgramFiles.h"
#include "presence/PresenceModule.h"

#include <QTimer>
#include <cstdio>
#include <functional>

namespace lanque {

namespace {

// Stands for the module's asker until the first question, which loads the
// module and makes it.
class ModuleAsker final : public PresenceAsker {
public:
    ModuleAsker(std::function<PresenceModule *()> module, ServiceReach reach,
                std::chrono::milliseconds timeLimit)
        : m_module(std::move(module))
        , m_reach(std::move(reach))
        , m_timeLimit(timeLimit) {}

    QuestionId ask(const QString &address) override {
        if (!m_real && !m_unavailable) {
            if (PresenceModule *module = m_module()) {
                m_real = module->createAsker(m_reach, m_timeLimit);
                // Signal to signal, so the real asker's ids pass unchanged: the id ask() returns
                // is the one that comes with the answer.
                connect(m_real.get(), &PresenceAsker::answered, this, &PresenceAsker::answered);
            } else {
                // Final for this asker, so ids counted in m_lastId never mix with those of a real
                // asker.
                m_unavailable = true;
            }
        }
        if (m_real)
            return m_real->ask(address);
        // Nobody could be asked: the question fails, never from inside this call.
        const QuestionId id = ++m_lastId;
        ServiceReply failed;
        failed.reached = address;
        // With `this` as the context, a pending answer is dropped if the asker is destroyed first.
        QTimer::singleShot(0, this, [this, id, failed] { Q_EMIT answered(id, failed); });
        return id;
    }

private:
    std::function<PresenceModule *()> m_module;
    const ServiceReach m_reach;
    const std::chrono::milliseconds m_timeLimit;
    std::unique_ptr<PresenceAsker> m_real;
    bool m_unavailable = false;
    QuestionId m_lastId = 0;
};

} // namespace

PresenceHost::PresenceHost(QString modulePath)
    : m_loader(std::move(modulePath)) {}

PresenceHost::~PresenceHost() = default;

QString PresenceHost::installedModulePath() {
    return built_in::besideTheProgram(built_in::PresenceModuleFromExecutable);
}

std::unique_ptr<PresenceAsker> PresenceHost::createAsker(ServiceReach reach,
                                                         std::chrono::milliseconds timeLimit) {
    return std::make_unique<ModuleAsker>([this] { return module(); }, std::move(reach), timeLimit);
}

PresenceModule *PresenceHost::module() {
    // A failure is kept as well: later askers get null without another load or a second message.
    if (m_module || m_failed)
        return m_module;
    m_module = qobject_cast<PresenceModule *>(m_loader.instance());
    if (!m_module) {
        m_failed = true;
        terminal::say(terminal::presenceModuleMissing(m_loader.problem()));
    }
    return m_module;
}

} // namespace lanque
