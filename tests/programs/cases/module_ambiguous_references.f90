! A name a module holds ambiguous (two used modules give it to different
! entities) is refused where it is referenced: inside the module, in its
! users, under a rename and through an ONLY list; other names stay usable.
module left
  implicit none
  integer :: shared = 1, lonly = 10
contains
  subroutine hello()
  end subroutine
end module

module right
  implicit none
  integer :: shared = 2
contains
  subroutine hello()
  end subroutine
end module

module both
  use left
  use right
  implicit none
end module

module referring
  use left
  use right
  implicit none
contains
  subroutine inside()
    shared = 3
    call hello()
  end subroutine
end module

program module_ambiguous_references
  use both
  implicit none
  print *, shared, lonly
  call hello()
end program

subroutine renamed()
  use both, local => shared
  implicit none
  print *, local
end subroutine

subroutine listed()
  use both, only: shared, lonly
  implicit none
  print *, lonly
  shared = 4
end subroutine
