#include "core/InUseMarker.h"

#include <signal.h>
#include <unistd.h>

#include <QFile>
#include <QSysInfo>
#include <cerrno>

namespace mw {

namespace {

// The start time of a process in clock ticks since boot (field 22 of its
// stat line), empty when it is not known: it tells a process apart from a
// later one that got the same id.
QByteArray StartTimeOf(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray line = stat.readAll();
    // The command name in parentheses may hold blanks: count after its end.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0) {
        return {};
    }
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    // After the name, field 3 (state) is at index 0, so field 22 is at 19.
    return fields.size() > 19 ? fields.at(19) : QByteArray();
}

QByteArray BootId() {
    QFile f(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    if (!f.open(QIODevice::ReadOnly)) {
        return QByteArrayLiteral("-");
    }
    const QByteArray id = f.readAll().trimmed();
    return id.isEmpty() ? QByteArrayLiteral("-") : id;
}

QByteArray HostName() {
    QByteArray host = QSysInfo::machineHostName().toUtf8();
    host.replace(' ', '_');
    return host.isEmpty() ? QByteArrayLiteral("-") : host;
}

bool ProcessRuns(qint64 pid) {
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

}  // namespace

QByteArray InUseMarker::OwnText() {
    const qint64 pid = ::getpid();
    QByteArray start = StartTimeOf(pid);
    return "merkwerk " + HostName() + ' ' + BootId() + ' ' + QByteArray::number(pid) + ' ' +
           (start.isEmpty() ? QByteArrayLiteral("-") : start) + '\n';
}

InUseMarker::State InUseMarker::Check(const QString& folder) {
    if (folder.isEmpty()) {
        return State::Free;
    }
    QFile marker(folder + FileName());
    if (!marker.exists()) {
        return State::Free;
    }
    if (!marker.open(QIODevice::ReadOnly)) {
        return State::InUse;
    }
    // An empty marker (an older version) or any other text names no owner.
    const QList<QByteArray> parts = marker.read(512).trimmed().split(' ');
    if (parts.size() != 5 || parts.at(0) != "merkwerk" || parts.at(1) != HostName()) {
        return State::InUse;
    }
    bool ok = false;
    const qint64 pid = parts.at(3).toLongLong(&ok);
    if (!ok || pid <= 0) {
        return State::InUse;
    }
    const QByteArray boot = BootId();
    if (boot != "-" && parts.at(2) != "-" && parts.at(2) != boot) {
        return State::Stale;  // written before this host last started
    }
    if (pid == ::getpid()) {
        return parts.at(4) == StartTimeOf(pid) || parts.at(4) == "-" ? State::Own : State::Stale;
    }
    if (!ProcessRuns(pid)) {
        return State::Stale;
    }
    // A running process with this id that started at another time is another one.
    const QByteArray start = StartTimeOf(pid);
    if (!start.isEmpty() && parts.at(4) != "-" && parts.at(4) != start) {
        return State::Stale;
    }
    return State::InUse;
}

bool InUseMarker::Write(const QString& folder) {
    QFile marker(folder + FileName());
    if (!marker.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    const QByteArray text = OwnText();
    const bool ok = marker.write(text) == text.size();
    marker.close();
    return ok;
}

}  // namespace mw
