// brodex-icon: writes the program icon's files for the desktop from the same drawing the
// windows show: OUTDIR/scalable/apps/NAME.svg and OUTDIR/SxS/apps/NAME.png for each
// hicolor size. Run by the build; no display needed (it paints into images).
#include "forms/ProgramIconDrawing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

constexpr int kHicolorSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

bool WriteFile(const QString& path, const QByteArray& bytes) {
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
         file.write(bytes) == bytes.size() && file.flush();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "Usage: brodex-icon OUTDIR NAME\n");
    return 2;
  }
  const QString outDir = QString::fromLocal8Bit(argv[1]);
  const QString name = QString::fromLocal8Bit(argv[2]);
  bool written = WriteFile(outDir + "/scalable/apps/" + name + ".svg", forms::ProgramIconSvg());
  for (int size : kHicolorSizes) {
    const QString path = QStringLiteral("%1/%2x%2/apps/%3.png").arg(outDir).arg(size).arg(name);
    written = written && QDir().mkpath(QFileInfo(path).absolutePath()) &&
              forms::ProgramIconImage(size).save(path, "PNG");
  }
  if (!written) {
    std::fprintf(stderr, "brodex-icon: cannot write the icons to %s\n", argv[1]);
    return 1;
  }
  return 0;
}
