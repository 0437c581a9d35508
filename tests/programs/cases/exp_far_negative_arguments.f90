! EXP of REAL and COMPLEX arguments whose real part is far below the
! underflow bound is zero, as is the run time's, also where optimized code
! computes EXP inline.
program exp_far_negative_arguments
  implicit none
  real(8) :: x(5)
  real(4) :: y(5)
  integer :: i
  read (*, *) x
  y = real(max(x, -3.0d38))
  do i = 1, size(x)
    write (*, '(Z16.16,1X,Z8.8)') transfer(exp(x(i)), 0_8), transfer(exp(y(i)), 0)
  end do
  do i = 1, size(x) - 1
    write (*, '(2(Z16.16,1X),2(1X,Z8.8))') transfer(exp(cmplx(x(i), 0.5d0, 8)), (/0_8, 0_8/)), &
        transfer(exp(cmplx(y(i), 0.5, 4)), (/0, 0/))
  end do
end program exp_far_negative_arguments
