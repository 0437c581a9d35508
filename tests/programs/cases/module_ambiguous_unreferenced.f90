! A module may use two modules that give one name to different entities
! when the name is not referenced: the name stays ambiguous for its users
! too, generic interfaces of one name merge, a rename or ONLY list takes
! the name out of one module's names, and one entity reached through two
! paths is no conflict.
module left
  implicit none
  integer :: shared = 1, lonly = 10
  interface gen
    module procedure gl
  end interface
contains
  integer function gl(i)
    integer, intent(in) :: i
    gl = i + 100
  end function
  subroutine hello()
    print '(a)', 'left hello'
  end subroutine
end module

module right
  implicit none
  real :: shared = 2.0
  integer :: ronly = 20
  interface gen
    module procedure gr
  end interface
contains
  real function gr(x)
    real, intent(in) :: x
    gr = x + 200
  end function
  subroutine hello()
    print '(a)', 'right hello'
  end subroutine
end module

module both
  use left
  use right
  implicit none
contains
  subroutine show()
    print '(2i4,i5,f7.1)', lonly, ronly, gen(1), gen(1.5)
  end subroutine
end module

module picked
  use left, only: lonly, shared
  use right, only: rshared => shared, ronly
  implicit none
end module

module again
  use left
  implicit none
end module

program module_ambiguous_unreferenced
  use both
  use again
  use picked, only: rshared, pshared => shared
  use right, only: hello_r => hello
  implicit none
  call show()
  lonly = lonly + 1
  print '(2i4,i5,2f7.1,i3)', lonly, ronly, gen(2), gen(2.5), rshared, pshared
  call hello_r()
end program
