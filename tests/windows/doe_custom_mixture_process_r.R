# The data of doe_custom_mixture_process.lines (three components, Temp at 20 and 40, Speed Slow or
# Fast) and the fit that doe_custom_mixture_process_retrieve.out must show: the quadratic mixture
# model crossed with each process variable, the process variables coded -1 (Temp 20, Speed Slow,
# the low levels given on the Low/High page) and +1.
# Rscript doe_custom_mixture_process_r.R
blends <- rbind(c(0.6, 0.2, 0.2), c(0.2, 0.6, 0.2), c(0.2, 0.2, 0.6), c(0.4, 0.4, 0.2), c(0.4, 0.2, 0.4),
                c(0.2, 0.4, 0.4), c(0.34, 0.33, 0.33))
g <- expand.grid(b = 1:7, temp = c(20, 40), speed = c("Slow", "Fast"), stringsAsFactors = FALSE)
A <- blends[g$b, 1]; B <- blends[g$b, 2]; C <- blends[g$b, 3]
z1 <- ifelse(g$temp == 20, -1, 1); z2 <- ifelse(g$speed == "Slow", -1, 1)
set.seed(7)
y <- 10 * A + 12 * B + 8 * C + 5 * A * B - 3 * A * C + 2 * B * C + z1 * (A + 0.5 * B - 0.5 * C) +
  z2 * (0.8 * A - 0.4 * B + 0.2 * C) + rnorm(28, 0, 0.15)
y <- round(y, 2)
o <- c(5, 17, 2, 26, 11, 8, 20, 14, 1, 23, 28, 9, 16, 3, 25, 12, 7, 19, 22, 4, 15, 27, 10, 6, 21, 13, 18, 24)
d <- data.frame(A = A[o], B = B[o], C = C[o], Temp = g$temp[o], Speed = g$speed[o], Y = y[o])
cat("Sand:", d$A, "\nSilt:", d$B, "\nClay:", d$C, "\nTemp:", d$Temp, "\nSpeed:", d$Speed, "\nYield:", d$Y, "\n")
d$T <- ifelse(d$Temp == 20, -1, 1); d$S <- ifelse(d$Speed == "Slow", -1, 1)
f <- lm(Y ~ 0 + A + B + C + A:B + A:C + B:C + A:T + B:T + C:T + A:B:T + A:C:T + B:C:T + A:S + B:S + C:S +
          A:B:S + A:C:S + B:C:S, data = d)
print(round(summary(f)$coefficients[, 1:2], 4))
cat("S =", round(summary(f)$sigma, 5), "\n")
# R 4.x prints (Estimate, Std. Error):
# A      10.7223  0.6666    A:T    -0.0224  0.6666    A:S     0.9284  0.6666
# B      11.7609  0.6698    B:T     0.7275  0.6698    B:S    -0.1830  0.6698
# C       7.2859  0.6698    C:T    -0.5475  0.6698    C:S    -0.3580  0.6698
# A:B     3.3805  2.4407    A:B:T   1.3147  2.4407    A:B:S  -0.4984  2.4407
# A:C    -2.9320  2.4407    A:C:T   2.7522  2.4407    A:C:S   0.2516  2.4407
# B:C     4.9990  2.4584    B:C:T  -0.7981  2.4584    B:C:S   0.9328  2.4584
# S = 0.17095
