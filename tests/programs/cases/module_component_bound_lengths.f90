! Module procedures whose CHARACTER result or dummy length is LBOUND or
! UBOUND of an array component of a derived-type dummy: a label as wide as
! a window's upper bound, a ruler from a grid's lower bounds; the USE in
! the main program takes them.
module bound_lengths
  implicit none
  type window
    integer :: id
    real, allocatable :: v(:)
  end type
  type grid
    integer :: m(-2:3, 4:9)
  end type
contains
  function label(w) result(s)
    type(window), intent(in) :: w
    character(len=ubound(w%v, 1)) :: s
    s = repeat('#', len(s))
  end function
  function ruler(g) result(s)
    type(grid), intent(in) :: g
    character(len=lbound(g%m, 2) + 2 * ubound(g%m, 1) - lbound(g%m, 1)) :: s
    integer :: i
    do i = 1, len(s)
      s(i:i) = achar(iachar('0') + mod(i, 10))
    end do
  end function
  subroutine fill(w, c)
    type(window), intent(in) :: w
    character(len=ubound(w%v, 1) - lbound(w%v, 1) + 1) :: c
    c = repeat('*', len(c))
  end subroutine
end module

program component_bound_lengths
  use bound_lengths
  implicit none
  type(window) :: w
  type(grid) :: g
  character(len=5) :: c
  allocate(w%v(2:7))
  g%m = 0
  write (*, '(a, i3)') label(w), len(label(w))
  write (*, '(a, i3)') ruler(g), len(ruler(g))
  call fill(w, c(1:5))
  write (*, '(a)') c
  deallocate(w%v)
  allocate(w%v(-1:1))
  write (*, '(a, a, i3)') '[', label(w), len(label(w))
  write (*, '(i3)') len(ruler(g) // label(w))
end program
