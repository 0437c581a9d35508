! A small module of grid statistics: allocatable arrays and array syntax.
module grid
  implicit none
  private
  public :: make_grid, smooth, report
contains
  subroutine make_grid(n, g)
    integer, intent(in) :: n
    real, allocatable, intent(out) :: g(:)
    integer :: i
    allocate(g(n))
    g = (/ (real(i*i), i = 1, n) /)
  end subroutine make_grid

  subroutine smooth(g)
    real, intent(inout) :: g(:)
    real :: t(size(g))
    integer :: n
    n = size(g)
    t = g
    t(2:n-1) = (g(1:n-2) + g(2:n-1) + g(3:n)) / 3.0
    g = t
  end subroutine smooth

  subroutine report(title, g)
    character(len=*), intent(in) :: title
    real, intent(in) :: g(:)
    write (*, '(a, ": n=", i3, "  sum=", f10.3, "  max=", f9.3)') title, size(g), sum(g), maxval(g)
    write (*, '(5f10.3)') g(1:min(5, size(g)))
  end subroutine report
end module grid
