module grid_tab
  implicit none
  integer, parameter :: wp = kind(1.0d0)
  type table
    integer :: n
    real(wp), pointer :: x(:) => null()
    character(len=6), pointer :: lab(:) => null()
  end type
  interface sample
    module procedure sample_tab, sample_arr
  end interface
contains
  function sample_tab(t, scale) result(y)
    type(table), intent(in) :: t
    real(wp), intent(in), optional :: scale
    real(wp) :: y(t%n)
    y = t%x**2
    if (present(scale)) y = y * scale
  end function
  function sample_arr(x, every) result(y)
    real(wp), intent(in) :: x(:)
    integer, intent(in) :: every
    real(wp) :: y((size(x) + every - 1) / every)
    integer :: k

    k = every
    y = x(1::k)
  end function
  subroutine label(t)
    type(table), intent(inout) :: t
    integer :: i
    allocate(t%lab(t%n))
    do i = 1, t%n
      write(t%lab(i), '(a,i2.2,a)') 'k', i, merge('+', '-', t%x(i) >= 0)
    end do
  end subroutine
end module
