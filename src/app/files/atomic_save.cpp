#include "app/files/atomic_save.h"

#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/files/file_names.h"
#include "app/files/system_reason_text.h"
#include "common/system_reason.h"

namespace kelvara::gui {

namespace {

QString Reason(int errnum) { return QString::fromStdString(SystemReason(errnum)); }

// What the writer left: its own reason, or the device's when the device failed.
QString WriteFailure(const QFileDevice& file, bool written, const QString& why) {
    if (file.error() != QFileDevice::NoError) return GermanReason(file.errorString());
    if (!written) return why.isEmpty() ? Reason(EIO) : why;
    return {};
}

// Qt cannot name a file whose name is no UTF-8; the temporary file and the rename then
// go by the name's bytes.
QString SaveUnderBytes(const QByteArray& target, const std::function<bool(QIODevice&, QString&)>& write) {
    QByteArray temp = target + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return Reason(errno);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    QFile file;
    if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        ::unlink(temp.constData());
        return GermanReason(file.errorString());
    }
    QString why;
    const bool written = write(file, why);
    QString failure = WriteFailure(file, written, why);
    if (failure.isEmpty() && ::fsync(fd) != 0) failure = Reason(errno);
    file.close();
    if (failure.isEmpty() && ::rename(temp.constData(), target.constData()) != 0) failure = Reason(errno);
    if (!failure.isEmpty()) ::unlink(temp.constData());
    return failure;
}

} // namespace

QString SaveAtomically(const QString& path, const std::function<bool(QIODevice&, QString&)>& write) {
    const QByteArray native = NativeFileName(path);
    if (native != QFile::encodeName(path)) return SaveUnderBytes(native, write);
    QSaveFile file(path);
    // Unbuffered, so that a short write (full disk, size limit) is seen where it happens:
    // the buffered flush inside commit() does not report it and would rename a cut file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return GermanReason(file.errorString());
    QString why;
    const bool written = write(file, why);
    const QString failure = WriteFailure(file, written, why);
    if (!failure.isEmpty()) {
        file.cancelWriting();
        return failure;
    }
    if (!file.commit()) return GermanReason(file.errorString());
    return {};
}

QString SaveBytesAtomically(const QString& path, const QByteArray& bytes) {
    return SaveAtomically(path, [&bytes](QIODevice& out, QString&) {
        for (qint64 done = 0; done < bytes.size();) {
            const qint64 n = out.write(bytes.constData() + done, bytes.size() - done);
            if (n <= 0) return false;
            done += n;
        }
        return true;
    });
}

} // namespace kelvara::gui
