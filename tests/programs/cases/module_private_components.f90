! A type whose definition makes its components PRIVATE: its module's
! procedures reach them; a user of the module (a program, another module,
! through a type that holds it) gets a message at each component named
! and at each structure constructor, and may still declare, pass and
! assign whole objects of the type.
module mbhidden
  implicit none
  type pt
    private
    integer :: x = 1, y = 2
  end type
  type open
    integer :: a = 7
  end type
contains
  integer function total(p)
    type(pt), intent(in) :: p
    total = p%x + p%y
  end function
end module

module mbholder
  use mbhidden
  implicit none
  type wrap
    type(pt) :: inner
    integer :: n = 5
  end type
contains
  integer function peek(w)
    type(wrap), intent(in) :: w
    peek = total(w%inner) + w%n
  end function
end module

program main
  use mbholder
  implicit none
  type(wrap) :: w
  type(pt) :: v, u
  type(open) :: o
  u = v
  o%a = 3
  w%n = total(u)
  v%x = 5
  w%inner%y = 3
  read (*, *) v%y
  w%n = w%inner%x + peek(w)
  print *, v%x, o, w%n
  v = pt(3, 4)
  o = open(1)
end program
