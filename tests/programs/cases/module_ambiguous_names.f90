! A name two used modules give to different entities cannot be
! referenced (a rename takes it out of one module's names); a local entity
! of a used name is refused; a module may hold such a name unreferenced.
module left
  implicit none
  integer :: shared = 1
contains
  subroutine hello()
    print *, 'left'
  end subroutine
end module

module right
  implicit none
  integer :: shared = 2
contains
  subroutine hello()
    print *, 'right'
  end subroutine
end module

module both
  use left
  use right
end module

program module_ambiguous_names
  use left
  use right
  implicit none
  print *, shared
  call hello()
  call inner()
contains
  subroutine inner()
    shared = 3
  end subroutine
end program

subroutine picks()
  use left
  use right, rshared => shared
  implicit none
  print *, shared, rshared
end subroutine

subroutine takes(shared)
  use left
  integer :: shared
end subroutine
