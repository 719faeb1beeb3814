# Reference values of the mixture contour test: the Scheffe quadratic fitted to the yields of a
# simplex centroid design with axial points, evaluated on the 21 x 21 mesh of the plane that the
# plot maps to the simplex (top vertex the first component, lower left the second, lower right
# the third), and the contour lines R's contourLines traces through that mesh.
x1 <- c(1, 0, 0, .5, .5, 0, 1/3, 2/3, 1/6, 1/6, 1, 0, 0, 1/3)
x2 <- c(0, 1, 0, .5, 0, .5, 1/3, 1/6, 2/3, 1/6, 0, 1, 0, 1/3)
x3 <- 1 - x1 - x2
y <- c(11.37, 13.28, 7.58, 13.25, 8.72, 14.53, 12.85, 11.53, 14.43, 10.02, 10.63, 14.66, 9.11, 11.79)
fit <- lm(y ~ 0 + x1 + x2 + x3 + x1:x2 + x1:x3 + x2:x3)
b <- coef(fit)
cat(sprintf("coefficients: %s\n", paste(sprintf("%.10g", b), collapse = ", ")))
s60 <- sin(60 / (180 / pi))
gx <- seq(0, 1, length.out = 21)
gy <- seq(0, 1, length.out = 21)
f <- function(x, y) {
  a <- y / s60
  p2 <- 1 - x - 0.5 * a
  p3 <- x - 0.5 * a
  b[1] * a + b[2] * p2 + b[3] * p3 + b[4] * a * p2 + b[5] * a * p3 + b[6] * p2 * p3
}
z <- outer(gx, gy, f)
for (level in c(10, 12, 14)) {
  lines <- contourLines(gx, gy, z, levels = level)
  for (l in lines)
    for (k in seq_along(l$x))
      cat(sprintf("{%g, %.9f, %.9f},\n", level, l$x[k], l$y[k]))
}
