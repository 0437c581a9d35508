! A statement function or a NAMELIST group named like an internal procedure,
! and a group named like a statement function, generic interface, derived
! type or EXTERNAL procedure, gets that name's class message (before, each
! was accepted and the name silently changed its role).
program name_of_internal_or_group
  integer :: i, w
  interface gen
    subroutine one(k)
      integer :: k
    end subroutine
  end interface
  type kind_t
    integer :: c
  end type
  external ext
  inner(i) = i + 1
  sf(i) = i * 2
  namelist /twice/ w
  namelist /sf/ w
  namelist /gen/ w
  namelist /kind_t/ w
  namelist /ext/ w
  w = 1
  call inner
  print *, twice(w)
contains
  subroutine inner
  end subroutine
  integer function twice(k)
    integer :: k
    twice = 2 * k
  end function
end program
