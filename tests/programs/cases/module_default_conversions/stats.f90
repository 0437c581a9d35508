module stats
  use kinds, only: dp
  implicit none
  private
  public :: accumulator, add, mean, variance, reset, nsamples, operator(.merge.)
  type accumulator
     private
     integer :: n = 0
     real(dp) :: s = 0, s2 = 0
  end type
  interface add
     module procedure add_one, add_many, add_int
  end interface
  interface operator(.merge.)
     module procedure merge_acc
  end interface
  integer :: nsamples = 0
contains
  subroutine add_one(a, x)
    type(accumulator), intent(inout) :: a
    real(dp), intent(in) :: x
    a%n = a%n + 1; a%s = a%s + x; a%s2 = a%s2 + x*x
    nsamples = nsamples + 1
  end subroutine
  subroutine add_many(a, x)
    type(accumulator), intent(inout) :: a
    real(dp), intent(in) :: x(:)
    integer :: i
    do i = 1, size(x)
       call add_one(a, x(i))
    end do
  end subroutine
  subroutine add_int(a, k)
    type(accumulator), intent(inout) :: a
    integer, intent(in) :: k
    call add_one(a, real(k, dp))
  end subroutine
  real(dp) function mean(a)
    type(accumulator), intent(in) :: a
    mean = 0
    if (a%n > 0) mean = a%s / a%n
  end function
  real(dp) function variance(a)
    type(accumulator), intent(in) :: a
    variance = 0
    if (a%n > 1) variance = (a%s2 - a%s*a%s/a%n) / (a%n - 1)
  end function
  subroutine reset(a)
    type(accumulator), intent(out) :: a
  end subroutine
  function merge_acc(a, b) result(c)
    type(accumulator), intent(in) :: a, b
    type(accumulator) :: c
    c%n = a%n + b%n; c%s = a%s + b%s; c%s2 = a%s2 + b%s2
  end function
end module
