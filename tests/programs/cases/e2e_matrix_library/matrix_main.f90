! Exercises the matrix library: generic products in three kinds, the
! defined operator and assignment, and MATMUL, TRANSPOSE and DOT_PRODUCT
! against hand loops.
program matrix_main
  use matrix_lib
  implicit none
  real(dp) :: a(3,3), b(3,3), c(3,3), h(3,3), eye(3,3), r(2,3), rt(3,2)
  real(sp) :: s(2,2), s2(2,2), s3(2,2)
  complex :: z(2,2), zz(2,2)
  type(packed_rows) :: p
  real(dp) :: x(4), y(4)
  integer :: i, j
  logical :: ok

  p%n = 3
  p%v(1:9) = (/ 2.0_dp, -1.0_dp, 0.0_dp, &
               -1.0_dp, 2.0_dp, -1.0_dp, &
                0.0_dp, -1.0_dp, 2.0_dp /)
  a = p
  write (*, '(a)') 'a from packed rows:'
  do i = 1, 3
    write (*, '(3f8.3)') a(i, :)
  end do

  b = reshape((/ (real(i, dp) / 2.0_dp, i = 1, 9) /), (/ 3, 3 /))
  c = a .x. b
  call hand_matmul(a, b, h)
  write (*, '(a,l1)') 'a .x. b equals hand loops: ', all(abs(c - h) < 1.0e-12_dp)
  do i = 1, 3
    write (*, '(3f9.4)') c(i, :)
  end do
  c = mat_mul(b, a)
  call hand_matmul(b, a, h)
  call multiply(b, a, eye)
  write (*, '(a,l1)') 'multiply(b, a) equals mat_mul: ', all(eye == c)
  write (*, '(a,l1)') 'mat_mul(b, a) equals hand loops: ', maxval(abs(c - h)) < 1.0e-12_dp
  write (*, '(a,l1)') 'a b /= b a: ', any(abs((a .x. b) - (b .x. a)) > 0.5_dp)

  ! Transpose of a product is the product of transposes reversed.
  c = transpose(a .x. b) - (transpose(b) .x. transpose(a))
  write (*, '(a,es10.2)') '|(ab)t - bt at| = ', frobenius(c)

  ! A non-square case through TRANSPOSE.
  r = reshape((/ 1.0_dp, 4.0_dp, 2.0_dp, 5.0_dp, 3.0_dp, 6.0_dp /), (/ 2, 3 /))
  rt = transpose(r)
  ok = .true.
  do j = 1, 3
    do i = 1, 2
      if (rt(j, i) /= r(i, j)) ok = .false.
    end do
  end do
  write (*, '(a,l1,a,2i2)') 'transpose by hand: ', ok, '  shape', shape(rt)
  write (*, '(a,4f8.2)') 'r rt = ', matmul(r, rt)

  ! DOT_PRODUCT against a hand loop, and a column of a product.
  x = (/ 1.5_dp, -2.0_dp, 3.25_dp, 0.5_dp /)
  y = (/ (real(2 * i - 3, dp), i = 1, 4) /)
  write (*, '(a,2f10.4)') 'dot_product, hand: ', dot_product(x, y), hand_dot(x, y)
  c = a .x. b
  write (*, '(a,l1)') 'column 2 of a b is a dot rows: ', &
    all((/ (abs(dot_product(a(i, :), b(:, 2)) - c(i, 2)) < 1.0e-12_dp, i = 1, 3) /))

  ! OPTIONAL arguments.
  call identity(eye)
  write (*, '(a,f6.2)') 'trace(identity) = ', trace(eye)
  call identity(eye, diag=2.5_dp)
  write (*, '(a,f6.2)') 'trace(2.5 identity) = ', trace(eye)
  write (*, '(a,f6.2,a,f6.2,a,f6.2)') 'trace(a) = ', trace(a), '  first 2: ', trace(a, last=2), &
    '  from 2: ', trace(a, first=2)
  write (*, '(a,f8.4,a,f8.4)') 'frobenius(a) = ', frobenius(a), '  scaled: ', frobenius(a, scale=0.5_dp)
  c = eye .x. a
  write (*, '(a,l1)') '2.5 identity times a: ', all(abs(c - 2.5_dp * a) < 1.0e-12_dp)

  ! REAL(4).
  s = reshape((/ 1.0_sp, 3.0_sp, 2.0_sp, 4.0_sp /), (/ 2, 2 /))
  s2 = s .x. s
  call multiply(s, s, s3)
  write (*, '(a,l1)') 'single multiply equals .x.: ', all(s3 == s2)
  write (*, '(a,4f7.1)') 'single s s = ', s2
  write (*, '(a,f8.4)') 'single frobenius = ', frobenius(s)
  write (*, '(a,l1)') 'single matches double: ', &
    all(abs(real(s2, dp) - matmul(real(s, dp), real(s, dp))) < 1.0e-5_dp)

  ! COMPLEX: a rotation by i squared is minus the identity.
  z = reshape((/ (0.0, 0.0), (1.0, 0.0), (-1.0, 0.0), (0.0, 0.0) /), (/ 2, 2 /))
  call multiply(z, z, zz)
  write (*, '(a,l1,a,2f6.1)') 'z z = -1: ', all(abs(zz - reshape((/ (-1.0, 0.0), (0.0, 0.0), &
    (0.0, 0.0), (-1.0, 0.0) /), (/ 2, 2 /))) < 1.0e-6), '  trace', trace(zz)
  z = reshape((/ (1.0, 1.0), (0.0, 2.0), (2.0, -1.0), (0.5, 0.0) /), (/ 2, 2 /))
  call multiply(z, conjg(transpose(z)), zz)
  write (*, '(a,2f8.3)') 'trace(z zh) = ', trace(zz)
  write (*, '(a,f8.3)') 'frobenius(z)**2 = ', frobenius(z)**2
  write (*, '(a,l1)') 'z zh hermitian: ', all(abs(zz - conjg(transpose(zz))) < 1.0e-6)
end program matrix_main
