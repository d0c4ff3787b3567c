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

// The file as the writers see it: each write goes through whole or fails. A short write
// (the size limit, a full disk) is no error to the file itself, and a writer that does
// not look at the count (an image or text stream) would go on and leave a cut file.
class WholeWrites final : public QIODevice {
public:
    explicit WholeWrites(QFileDevice& file) : file(file) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    // The reason of the first write that failed; empty when none did.
    const QString& Failure() const { return failure; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        if (!failure.isEmpty()) return -1;
        for (qint64 done = 0; done < size;) {
            const qint64 n = file.write(data + done, size - done);
            if (n <= 0) {
                failure = file.error() != QFileDevice::NoError ? GermanReason(file.errorString()) : Reason(EIO);
                return -1;
            }
            done += n;
        }
        return size;
    }

private:
    QFileDevice& file;
    QString failure;
};

// Writes through whole writes; the reason of a failure, empty when everything went.
QString WriteAll(QFileDevice& file, const std::function<bool(QIODevice&, QString&)>& write) {
    WholeWrites whole(file);
    QString why;
    const bool written = write(whole, why);
    if (!whole.Failure().isEmpty()) return whole.Failure();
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
    QString failure = WriteAll(file, write);
    if (failure.isEmpty() && ::fsync(fd) != 0) failure = Reason(errno);
    file.close();
    if (failure.isEmpty() && ::rename(temp.constData(), target.constData()) != 0) failure = Reason(errno);
    if (!failure.isEmpty()) ::unlink(temp.constData());
    return failure;
}

} // namespace

QString SaveAtomically(const QString& path, const std::function<bool(QIODevice&, QString&)>& write) {
    const QByteArray native = NativeFileName(path);
    // Renamed over, a device or a FIFO would be replaced by a plain file.
    struct stat info {};
    if (::stat(native.constData(), &info) == 0 && !S_ISREG(info.st_mode))
        return QString::fromUtf8("keine gewöhnliche Datei");
    if (native != QFile::encodeName(path)) return SaveUnderBytes(native, write);
    QSaveFile file(path);
    // Unbuffered, so that a short write (full disk, size limit) is seen where it happens:
    // the buffered flush inside commit() does not report it and would rename a cut file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return GermanReason(file.errorString());
    const QString failure = WriteAll(file, write);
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
