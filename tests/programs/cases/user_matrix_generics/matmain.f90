program matrix_checks
  use small_matrices
  implicit none
  real(sp) :: as(3,4), bs(4,2), cs(3,2)
  real(dp) :: ad(4,3), bd(3,5), cd(4,5), hd(4,5), back(3,4)
  complex(dp) :: ac(2,3), bc(3,2), cc(2,2)
  type(matrix) :: p, q, r, rt
  integer :: i, j

  as = reshape((/ (real(i, sp), i = 1, 12) /), shape(as))
  bs = reshape((/ (real(mod(i, 3) - 1, sp), i = 1, 8) /), shape(bs))
  cs = mat_mul(as, bs)
  write (*, '(a)') 'real(4) product:'
  write (*, '(2f8.1)') (cs(i, :), i = 1, 3)
  write (*, '(a, l1)') 'matches hand loop: ', all(cs == hand_mul(as, bs))
  write (*, '(a, f8.2, 1x, f8.2)') 'trace: ', mat_trace(as), mat_trace(as, 0.5)

  call mat_fill(ad)
  call mat_fill(bd, first=-2.0_dp, step=0.5_dp)
  cd = mat_mul(ad, bd)
  hd = hand_mul(ad, bd)
  write (*, '(a)') 'real(8) product:'
  do i = 1, 4
    write (*, '(5f9.2)') cd(i, :)
  end do
  write (*, '(a, l1)') 'matches hand loop: ', all(cd == hd)
  write (*, '(a, l1)') 'operator agrees: ', all((ad .x. bd) == cd)
  write (*, '(a, l1)') 'transpose rule: ', all(transpose(cd) == matmul(transpose(bd), transpose(ad)))
  write (*, '(a, 3f9.3)') 'norms: ', mat_norm(cd), mat_norm(cd, 'one'), mat_norm(cd, kind_of='inf')
  write (*, '(a, f9.2)') 'trace(8): ', mat_trace(cd(:, 2:5), scale=2.0_dp)

  do j = 1, 3
    do i = 1, 2
      ac(i, j) = cmplx(i, j - 1, dp)
    end do
  end do
  bc = conjg(transpose(ac))
  cc = mat_mul(ac, bc)
  write (*, '(a)') 'complex product:'
  write (*, '(2("(", f6.1, ",", f6.1, ") "))') (cc(i, :), i = 1, 2)
  write (*, '(a, l1)') 'hermitian: ', all(cc == conjg(transpose(cc)))
  write (*, '(a, l1)') 'matches hand loop: ', all(cc == hand_mul(ac, bc))
  write (*, '(a, l1)') 'operator agrees: ', all((ac .x. bc) == cc)
  write (*, '(a, 4f7.1)') 'trace(c): ', mat_trace(cc), mat_trace(cc, 0.25_dp)
  write (*, '(a, 2f7.1)') 'dot_product(c): ', dot_product(ac(1, :), ac(2, :))

  p = ad
  q = bd
  r = p .x. q
  write (*, '(a, 2i3, l2)') 'derived product: ', r%n, r%m, all(r%a == cd)
  rt = .t. p
  back = rt
  write (*, '(a, l1)') 'transpose via assignment: ', all(back == transpose(ad))
  r = (.t. q) .x. (.t. p)
  write (*, '(a, 2i3, l2)') 'reversed product: ', r%n, r%m, all(r%a == transpose(cd))
  write (*, '(a, f10.2)') 'dot of columns: ', dot_product(r%a(:, 1), r%a(:, 2))
  write (*, '(a, 5f9.2)') 'column sums: ', sum(r%a, dim=1)
  write (*, '(a, 5f9.2)') 'row max: ', maxval(r%a, dim=2)
end program matrix_checks
