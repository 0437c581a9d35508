! Conversion specifics passed as actual arguments under -Ad, which widens REAL to REAL(8):
! each entry takes the argument and returns the result the dummy function
! is declared with, as the unit compiled under the option sees them.
program intrinsic_conversions_ad
  implicit none
  intrinsic dble, sngl, snglq, dbleq, qext, qextd, dreal, qreal, int, idint, iqint
  call s_d(dble, 0.75)
  call d_s(sngl, 0.625d0)
  call q_s(snglq, 0.375_16)
  call q_d(dbleq, 0.875_16)
  call s_q(qext, 0.5)
  call d_q(qextd, 0.25d0)
  call z_d(dreal, (1.25d0, 2.0d0))
  call w_q(qreal, (1.75_16, 2.0_16))
  call s_i(int, -4.75)
  call d_i(idint, -2.75d0)
  call q_i(iqint, -3.75_16)
end program

subroutine s_d(f, x)
  double precision :: f
  real :: x
  print '(a4, f8.4)', 'DBLE', f(x)
end subroutine

subroutine d_s(f, x)
  real :: f
  double precision :: x
  print '(a4, f8.4)', 'SNGL', f(x)
end subroutine

subroutine q_s(f, x)
  real :: f
  real(16) :: x
  print '(a4, f8.4)', 'SNGQ', f(x)
end subroutine

subroutine q_d(f, x)
  double precision :: f
  real(16) :: x
  print '(a4, f8.4)', 'DBLQ', f(x)
end subroutine

subroutine s_q(f, x)
  real(16) :: f
  real :: x
  print '(a4, f8.4)', 'QEXT', f(x)
end subroutine

subroutine d_q(f, x)
  real(16) :: f
  double precision :: x
  print '(a4, f8.4)', 'QEXD', f(x)
end subroutine

subroutine z_d(f, z)
  double precision :: f
  double complex :: z
  print '(a4, f8.4)', 'DREA', f(z)
end subroutine

subroutine w_q(f, z)
  real(16) :: f
  complex(16) :: z
  print '(a4, f8.4)', 'QREA', f(z)
end subroutine

subroutine s_i(f, x)
  integer :: f
  real :: x
  print '(a4, i8)', 'INT', f(x)
end subroutine

subroutine d_i(f, x)
  integer :: f
  double precision :: x
  print '(a4, i8)', 'IDIN', f(x)
end subroutine

subroutine q_i(f, x)
  integer :: f
  real(16) :: x
  print '(a4, i8)', 'IQIN', f(x)
end subroutine
