! Sizes kept in a module, used in the same file: result bounds and lengths
! of its procedures read elements of its INTEGER arrays and components of its structures.
module sizes_m
  implicit none
  type cfg_t
    integer :: n
    integer :: w
  end type
  type outer_t
    type(cfg_t) :: inner
  end type
  integer :: dims(3) = (/ 2, 3, 4 /)
  type(cfg_t) :: cfg = cfg_t(5, 6)
  type(outer_t) :: deep = outer_t(cfg_t(7, 8))
  integer, private :: table(2, 2) = reshape((/ 1, 2, 3, 4 /), (/ 2, 2 /))
contains
  function by_element(k) result(r)
    integer, intent(in) :: k
    integer :: r(dims(k))
    integer :: i
    r = (/ (i * 10, i = 1, dims(k)) /)
  end function
  function by_constant() result(r)
    integer :: r(dims(2) + 1)
    r = 1
  end function
  function by_component() result(r)
    real :: r(cfg%n)
    r = 1.5
  end function
  function by_deep() result(r)
    integer :: r(deep%inner%w)
    r = 2
  end function
  function by_hidden(i, j) result(r)
    integer, intent(in) :: i, j
    integer :: r(table(i, j))
    r = i + j
  end function
  function text(k) result(s)
    integer, intent(in) :: k
    character(len=dims(k) + cfg%w) :: s
    s = repeat('x', len(s))
  end function
  subroutine grow()
    table = table * 2
  end subroutine
end module
subroutine only_some()
  use sizes_m, only: by_element, sized => by_component
  implicit none
  print *, size(by_element(2)), size(sized())
end subroutine

program use_sizes
  use sizes_m
  implicit none
  integer :: v(4)
  print *, size(by_element(1)), sum(by_element(3))
  print *, size(by_constant()), sum(by_constant())
  print *, size(by_component()), sum(by_component())
  print *, size(by_deep()), sum(by_deep())
  print *, size(by_hidden(1, 2)), sum(by_hidden(2, 2))
  print *, len(text(1)), '[', text(2), ']'
  call only_some()
  dims(2) = 6
  cfg%n = 2
  deep%inner%w = 1
  call grow()
  print *, size(by_constant()), size(by_component()), size(by_deep()), size(by_hidden(2, 1))
  print *, len(text(2))
  call only_some()
  v = by_element(3)
  print *, v
end program
