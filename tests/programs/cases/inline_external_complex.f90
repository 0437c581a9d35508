! Under -x- external procedures defined earlier that hold COMPLEX values are
! expanded: COMPLEX(4), (8) and (16) functions, one calling another, one in
! a loop with an expression as its actual, a branch around a division, a
! subroutine splitting a COMPLEX(8) dummy into its parts, one rotating an
! array dummy in place, and one printing its dummy. A COMPLEX dummy given a
! constant keeps the call (the body reads its parts one by one).
complex function sq(z)
  implicit none
  complex, intent(in) :: z
  sq = z * z
end function sq

complex function quart(z)
  implicit none
  complex, intent(in) :: z
  complex :: sq
  quart = sq(sq(z))
end function quart

complex(16) function qmul(a, b)
  implicit none
  complex(16), intent(in) :: a, b
  qmul = a * conjg(b)
end function qmul

complex function safe_div(a, b)
  implicit none
  complex, intent(in) :: a, b
  if (abs(b) == 0.0) then
    safe_div = (0.0, 0.0)
  else
    safe_div = a / b
  end if
end function safe_div

complex(8) function horner(z, c, n)
  implicit none
  integer, intent(in) :: n
  complex(8), intent(in) :: z, c(0:n)
  integer :: i
  horner = c(n)
  do i = n - 1, 0, -1
    horner = horner * z + c(i)
  end do
end function horner

subroutine split(z, re, im)
  implicit none
  complex(8), intent(in) :: z
  real(8), intent(out) :: re, im
  re = dble(z)
  im = dimag(z)
end subroutine split

subroutine rotate(v, n)
  implicit none
  integer, intent(in) :: n
  complex, intent(inout) :: v(n)
  integer :: i
  do i = 1, n
    v(i) = v(i) * (0.0, 1.0)
  end do
end subroutine rotate

subroutine cshow(z)
  implicit none
  complex, intent(in) :: z
  write (*, '(a, 2f8.3)') 'z =', z
end subroutine cshow

program inline_external_complex
  implicit none
  complex :: z, s, r(3), v(4), sq, quart, safe_div
  complex(16) :: qa, qb, qmul
  complex(8) :: d, cf(0:2), horner
  real(8) :: re, im
  integer :: i
  z = (1.0, 1.0)
  print '(4f8.2)', sq(z), quart(z)
  s = (0.0, 0.0)
  do i = 1, 4
    s = s + sq(cmplx(real(i), -1.0))
  end do
  print '(2f8.2)', s
  qa = (1.0_16, 2.0_16)
  qb = (3.0_16, 4.0_16)
  print '(2f8.2)', qmul(qa, qb)
  r(1) = (4.0, 2.0)
  r(2) = (1.0, 1.0)
  r(3) = (0.0, 0.0)
  print '(4f8.2)', safe_div(r(1), r(2)), safe_div(r(1), r(3))
  d = (2.5d0, -0.25d0)
  cf = (/ (1d0, 0d0), (0d0, 2d0), (-1d0, 1d0) /)
  print '(2f10.4)', horner(d, cf, 2)
  call split(d, re, im)
  print '(2f10.4)', re, im
  v = (/ (cmplx(real(i), real(-i)), i = 1, 4) /)
  call rotate(v, 4)
  print '(8f6.1)', v
  call cshow(z)
  print '(2f8.2)', sq((0.5, 2.0))
end program inline_external_complex
