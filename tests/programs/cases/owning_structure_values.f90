! Values of a type with allocatable components: a function result (its
! components start unallocated in the callee, which assigns to it) in an
! assignment and as an actual argument, and a variable in parentheses as
! an actual, which is a copy of its own (the variable keeps its storage);
! the temporaries' components go after each statement, so a loop of many
! calls runs in bounded storage.
module owning_values
  implicit none
  type bag
    integer :: n = 0
    integer, allocatable :: v(:)
  end type bag
contains
  function make(n) result(b)
    integer, intent(in) :: n
    type(bag) :: b
    type(bag) :: t
    integer :: i
    if (n == 3) print *, 'result allocated on entry:', allocated(b%v)
    allocate(t%v(n))
    do i = 1, n
      t%v(i) = i * i
    end do
    t%n = n
    b = t
  end function make

  subroutine show(b)
    type(bag), intent(in) :: b
    if (allocated(b%v)) then
      print *, b%n, size(b%v), sum(b%v)
    else
      print *, b%n, 'none'
    end if
  end subroutine show

  integer function total(b)
    type(bag), intent(in) :: b
    total = b%n + sum(b%v)
  end function total
end module owning_values

program owning_structure_values
  use owning_values
  implicit none
  type(bag) :: a
  integer :: i, s
  a = make(3)
  call show(a)
  call show(make(4))
  call show((a))
  call show(a)
  s = 0
  do i = 1, 2000
    s = s + total(make(2))
  end do
  print *, s
  a = make(1)
  call show(a)
end program owning_structure_values
