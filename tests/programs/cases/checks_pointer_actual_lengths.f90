! Under -Ha POINTER and ALLOCATABLE CHARACTER arrays whose length is set
! at entry, passed to assumed-shape dummies of assumed length: the actual's
! length is the one its declaration computes.
module pointer_actual_lengths
  implicit none
contains
  subroutine show(a)
    character(len=*), intent(in) :: a(:)
    print *, size(a), len(a), a(1) // '|' // a(size(a))
  end subroutine

  subroutine pass_on(p)
    character(len=*), pointer :: p(:)
    call show(p)
  end subroutine

  subroutine run(n, c)
    integer, intent(in) :: n
    character(len=*), intent(in) :: c
    character(len=n), pointer :: pa(:)
    character(len=n), allocatable :: ca(:, :)
    character(len=len(c) + 1), allocatable :: cb(:)
    allocate (pa(2), ca(2, 1), cb(3))
    pa = c
    ca = c(2:)
    cb = c // '+'
    call show(pa)
    call show(ca(:, 1))
    call show(cb)
    call pass_on(pa)
    deallocate (pa, ca, cb)
  end subroutine
end module

program checks_pointer_actual_lengths
  use pointer_actual_lengths
  implicit none
  call run(3, 'abcd')
  call run(5, 'xy')
end program
