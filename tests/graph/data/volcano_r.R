# Writes the test data of the contour tests: R's volcano heights (87 rows of x by 61 columns of y,
# one row of the matrix a line) and the lines that grDevices::contourLines traces on it with
# x = 1..87 and y = 1..61 at the levels 100, 110, ..., 190 (levels equal to some heights) and
# 95, 105, ..., 195 (none equal). Also R's trees data. Run from this folder:
#   Rscript volcano_r.R
write.table(volcano, "volcano.txt", row.names = FALSE, col.names = FALSE)
out <- file("volcano_contours.txt", "w")
for (lv in list(seq(100, 190, by = 10), seq(95, 195, by = 10))) {
  for (l in contourLines(1:87, 1:61, volcano, levels = lv)) {
    cat(sprintf("L %g %d\n", l$level, length(l$x)), file = out)
    cat(sprintf("%.4f %.4f\n", l$x, l$y), sep = "", file = out)
  }
}
close(out)
write.table(trees, "trees.txt", row.names = FALSE, col.names = FALSE)
