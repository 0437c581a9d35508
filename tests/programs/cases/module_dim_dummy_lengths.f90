! Module procedures whose CHARACTER result or dummy length is SIZE of a
! dummy array along a dimension given by an INTEGER dummy: a bar as long as
! a matrix's extent along k, a field as wide as a component's; the USE in
! the main program takes them.
module dim_lengths
  implicit none
  type table
    integer :: cells(3, 5)
  end type
contains
  function bar(x, k) result(s)
    real, intent(in) :: x(:, :)
    integer, intent(in) :: k
    character(len=size(x, k)) :: s
    s = repeat('=', len(s))
  end function
  function field(t, k) result(s)
    type(table), intent(in) :: t
    integer, intent(in) :: k
    character(len=size(t%cells, 3 - k) + 1) :: s
    s = repeat('-', len(s))
  end function
  subroutine mark(x, k, c)
    real, intent(in) :: x(:, :)
    integer, intent(in) :: k
    character(len=size(x, k)) :: c
    c = repeat('+', len(c))
  end subroutine
end module

program dim_dummy_lengths
  use dim_lengths
  implicit none
  real :: a(4, 7)
  type(table) :: t
  character(len=7) :: c
  integer :: k
  a = 0
  t%cells = 0
  do k = 1, 2
    write (*, '(a, i3)') bar(a, k), len(bar(a, k))
    write (*, '(a, i3)') field(t, k), len(field(t, k))
  end do
  c = ' '
  call mark(a, 1, c(1:4))
  write (*, '(a, a)') c, '|'
  write (*, '(i3)') len(bar(a(2:3, :), 1) // bar(a, 2))
end program
