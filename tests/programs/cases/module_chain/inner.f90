! The innermost module: variables, a constant and procedures.
module inner
  integer, parameter :: width = 3
  integer :: hits = 0
  real :: weights(width) = (/ 1.0, 2.0, 3.0 /)
contains
  subroutine hit(k)
    integer, intent(in) :: k
    hits = hits + k
  end subroutine
  real function weight_sum()
    integer :: i
    weight_sum = 0.0
    do i = 1, width
      weight_sum = weight_sum + weights(i)
    end do
  end function
end module
