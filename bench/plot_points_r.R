# The peer of bench/plot_points.cpp, run as a whole process: "read" only reads the 10^6 pairs of
# "xy.txt" (in the working folder); "plot" reads them and draws them into a PNG picture of 682 by
# 468 pixels with R's cairo device (filled points, as the plot's default symbol), the matplotlib
# scatter + savefig of the issue not being installed here. The benchmark times the process and
# reads its peak memory; the difference of the two runs is the plot's own time.
args <- commandArgs(trailingOnly = TRUE)
xy <- matrix(scan("xy.txt", what = double(), quiet = TRUE), ncol = 2, byrow = TRUE)
if (length(args) > 0 && args[1] == "plot") {
  png("r_plot.png", width = 682, height = 468, type = "cairo")
  plot(xy[, 1], xy[, 2], pch = 20)
  invisible(dev.off())
}
