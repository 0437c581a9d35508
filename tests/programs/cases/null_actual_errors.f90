! NULL() needs a POINTER dummy of an explicit interface: a dummy that is
! not a POINTER, a generic without a POINTER specific, and external and
! dummy procedures without an interface are refused.
module null_actual_errors_mod
  implicit none
  interface pick
    module procedure pick_int, pick_real
  end interface
contains
  subroutine plain(x)
    integer :: x(:)
    write(*,*) size(x)
  end subroutine plain
  subroutine pick_int(x)
    integer :: x
    write(*,*) x
  end subroutine pick_int
  subroutine pick_real(x)
    real :: x
    write(*,*) x
  end subroutine pick_real
end module null_actual_errors_mod

program null_actual_errors
  use null_actual_errors_mod
  implicit none
  integer, pointer :: p(:), q
  integer :: k, ext
  external ext
  call plain(null(p))
  call pick(null(q))
  call outside(null())
  k = ext(null(q))
  call through(ext)
contains
  subroutine through(h)
    integer, external :: h
    k = h(null())
  end subroutine through
end program null_actual_errors
