! -Hu under -Kauto: printing a local's ALLOCATABLE components before they
! are allocated gives warning 324 and the run goes on printing no
! elements, on a frame an earlier call left dirty (a type without default
! initialization, so nothing else writes the components' descriptors).
module kaup_mod
  implicit none
  type t
    real, allocatable :: v(:)
    integer :: k
    real, allocatable :: w(:,:)
  end type
  type u
    type(t) :: in(2)
    integer :: m
  end type
contains
  subroutine dirty()
    integer :: junk(8192), i
    do i = 1, size(junk)
      junk(i) = 1094795585
    end do
    call keep(junk)
  end subroutine dirty
  subroutine keep(j)
    integer, intent(inout) :: j(:)
    j(1) = j(2)
  end subroutine keep
  subroutine run()
    type(t) :: x
    type(u) :: y(2)
    print *, x%v
    print *, y(1)%in(2)%w
    print *, 'after'
  end subroutine run
end module kaup_mod
program kaup
  use kaup_mod
  implicit none
  call dirty()
  call run()
end program kaup
