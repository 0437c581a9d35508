! Checks the kit's products against the intrinsics.
program matkit_main
  use matkit
  implicit none
  real(sp) :: s1(3, 4), s2(4, 2), s3(3, 2)
  real(dp), allocatable :: d1(:,:), d2(:,:), d3(:,:), d4(:,:)
  complex :: c1(2, 3), c2(3, 2), c3(2, 2)
  type(dmat) :: wa, wb, wc
  integer :: i, n

  s1 = reshape((/ (real(i, sp) / 2.0, i = 1, 12) /), shape(s1))
  s2 = reshape((/ (real(mod(i, 3) - 1, sp), i = 1, 8) /), (/ 4, 2 /), order=(/ 2, 1 /))
  s3 = s1 .x. s2
  write (*, '(a,6f7.2)') ' sp .x.    ', s3
  write (*, '(a,l1,a,f7.2)') ' sp same   ', all(abs(s3 - matmul(s1, s2)) < 1.0e-5), &
      '  trace ', trace(s3)

  n = 4
  allocate(d1(n, n+1), d2(n+1, n), d3(n, n), d4(n, n))
  call fill(d1)
  call fill(d2, shift=-1)
  call fill(d4, 0.5_dp, 3)
  d3 = mm(d1, d2)
  write (*, '(a,4f10.2)') ' dp row 1  ', d3(1, :)
  write (*, '(a,l1)') ' dp same   ', maxval(abs(d3 - matmul(d1, d2))) < 1.0d-9
  write (*, '(a,l1)') ' transpose ', all(abs(mm(transpose(d2), transpose(d1)) - transpose(d3)) < 1.0d-9)
  write (*, '(a,f12.4,f10.2)') ' frob/trace', frob(d3), trace(d3)
  write (*, '(a,4f8.2)') ' d4 diag   ', (d4(i, i), i = 1, n)
  write (*, '(a,f12.3)') ' dot       ', dot_product(d1(:, 2), d2(3, :))

  call fill(c1)
  call fill(c2, shift=2)
  c3 = c1 .x. c2
  write (*, '(a,8f7.1)') ' cx .x.    ', c3
  write (*, '(a,l1)') ' cx same   ', all(abs(c3 - matmul(c1, c2)) < 1.0e-4)
  write (*, '(a,2f7.1)') ' cx trace  ', trace(c3)
  write (*, '(a,2f7.1)') ' cx dot    ', dot_product(c1(1, :), c2(:, 2))

  wa = d1
  wb = d2
  wc = wa .x. wb
  write (*, '(a,2i3,l2)') ' wrapped   ', wc%n, wc%m, all(abs(wc%a - d3) < 1.0d-9)
  d4 = 0.0_dp
  d4 = wc
  write (*, '(a,f10.2)') ' back      ', sum(d4)
  wa = d4(2:3, :)
  write (*, '(a,2i3,f9.2)') ' section   ', wa%n, wa%m, sum(wa%a)
  d3 = spread((/ (real(i, dp), i = 1, n) /), dim=2, ncopies=n)
  write (*, '(a,8f6.1)') ' spread    ', sum(d3, dim=1), sum(d3, dim=2)
  deallocate(d1, d2, d3, d4, wa%a, wb%a, wc%a)
end program matkit_main
