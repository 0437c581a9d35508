! OPTIONAL and CHARACTER POINTER and ALLOCATABLE dummies: PRESENT tells an
! absent one, an absent one is passed on absent; CHARACTER ones of a
! declared length and of assumed length, allocated, pointed and changed
! through the dummy.
module optional_storage
contains
  subroutine opt(a, p)
    integer, allocatable, optional :: a(:)
    integer, pointer, optional :: p
    if (present(a)) then
      print *, 'a', allocated(a)
      if (allocated(a)) print *, size(a), a(1)
    else
      print *, 'no a'
    end if
    if (present(p)) then
      print *, 'p', associated(p)
      if (associated(p)) print *, p
    else
      print *, 'no p'
    end if
  end subroutine opt
  subroutine grow(a)
    integer, allocatable, optional :: a(:)
    if (.not. present(a)) return
    if (allocated(a)) deallocate(a)
    allocate(a(4))
    a = 9
  end subroutine grow
  subroutine pass(a, p)
    integer, allocatable, optional :: a(:)
    integer, pointer, optional :: p
    call opt(a, p)
  end subroutine pass
end module optional_storage

module character_storage
contains
  subroutine show(s)
    character(len=5), pointer :: s
    if (associated(s)) then
      print *, 'assoc ', s
    else
      print *, 'none'
    end if
  end subroutine show
  subroutine make(s)
    character(len=5), pointer :: s
    allocate(s)
    s = 'hello'
  end subroutine make
  subroutine fill(c)
    character(len=3), allocatable :: c(:)
    integer :: i
    if (.not. allocated(c)) allocate(c(3))
    do i = 1, size(c)
      c(i) = achar(iachar('a') + i - 1) // 'xy'
    end do
  end subroutine fill
  subroutine star(s)
    character(len=*), pointer :: s
    print *, len(s), s
    call inner(s)
    s(1:1) = 'Z'
  end subroutine star
  subroutine inner(s)
    character(len=*), pointer :: s
    print *, 'inner', len(s), s(2:3)
  end subroutine inner
  subroutine maybe(s)
    character(len=*), pointer, optional :: s
    if (present(s)) then
      print *, 'given', len(s), s
    else
      print *, 'absent'
    end if
  end subroutine maybe
end module character_storage

program storage_dummy_forms
  use optional_storage
  use character_storage
  implicit none
  integer, allocatable :: x(:)
  integer, pointer :: q
  integer, target :: t
  character(len=5), pointer :: p
  character(len=5), target :: text
  character(len=3), allocatable :: c(:)
  character(len=6), pointer :: word
  t = 42
  call opt()
  call opt(x)
  allocate(x(3))
  x = 5
  q => t
  call opt(x, q)
  call opt(p=q)
  call grow()
  call grow(x)
  print *, size(x), x(4)
  call pass()
  call pass(x)
  nullify(q)
  call pass(p=q)

  nullify(p)
  call show(p)
  text = 'abcde'
  p => text
  call show(p)
  call make(p)
  call show(p)
  print *, text
  deallocate(p)
  call fill(c)
  print *, c(1), c(3), size(c)
  p => text
  call star(p)
  print *, text
  allocate(word)
  word = 'qwerty'
  call star(word)
  call maybe()
  call maybe(word)
  deallocate(word)
end program storage_dummy_forms
