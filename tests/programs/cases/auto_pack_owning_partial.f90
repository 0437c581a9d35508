! PACK of derived-type elements that own ALLOCATABLE components,
! into a result that fills part of its storage, on a frame left dirty by
! an earlier call (-Kauto).
module kpack_mod
  implicit none
  type bag
    integer, allocatable :: items(:)
  end type bag
contains
  subroutine dirty()
    integer :: junk(8192), i
    do i = 1, size(junk)
      junk(i) = 4096 + i * 4
    end do
    call keep(junk)
  end subroutine dirty
  subroutine keep(j)
    integer, intent(inout) :: j(:)
    j(1) = j(2)
  end subroutine keep
  subroutine run(k)
    integer, intent(in) :: k
    type(bag) :: a(4), c(2)
    integer :: i
    do i = 1, 4
      allocate(a(i)%items(mod(i + k, 2) + 1))
      a(i)%items = i
    end do
    c = pack(a, (/ (size(a(i)%items) == 2, i = 1, 4) /))
    write(*, '(a,i0,4(1x,i0))') 'pack ', k, c(1)%items, c(2)%items
  end subroutine run
end module kpack_mod
program kpack
  use kpack_mod
  implicit none
  call dirty()
  call run(0)
  call dirty()
  call run(1)
end program kpack
