# The peer of bench/tsplot_points.cpp, run as a whole process: "read" only reads the 10^6 index
# and value pairs of "series.txt" (in the working folder); "plot" reads them and draws the values
# as a time series, points and a line through them, into a PNG picture of 682 by 468 pixels with
# R's cairo device. The benchmark times the process and reads its peak memory; the difference of
# the two runs is the plot's own time.
args <- commandArgs(trailingOnly = TRUE)
xy <- matrix(scan("series.txt", what = double(), quiet = TRUE), ncol = 2, byrow = TRUE)
if (length(args) > 0 && args[1] == "plot") {
  png("r_tsplot.png", width = 682, height = 468, type = "cairo")
  plot(xy[, 2], type = "o", pch = 20)
  invisible(dev.off())
}
