module stack_mod
  implicit none
  type istack
    integer :: n = 0
    integer, pointer :: v(:) => null()
  end type istack
contains
  subroutine spush(s, x)
    type(istack), intent(inout) :: s
    integer, intent(in) :: x
    integer, pointer :: t(:)
    if (.not. associated(s%v)) then
      allocate(s%v(2))
    else if (s%n == size(s%v)) then
      allocate(t(2*size(s%v)))
      t(1:s%n) = s%v(1:s%n)
      deallocate(s%v)
      s%v => t
    end if
    s%n = s%n + 1
    s%v(s%n) = x
  end subroutine spush
  integer function spop(s)
    type(istack), intent(inout) :: s
    spop = s%v(s%n)
    s%n = s%n - 1
  end function spop
  function top_part(s, k) result(p)
    type(istack), intent(in) :: s
    integer, intent(in) :: k
    integer, pointer :: p(:)
    p => s%v(s%n:max(s%n-k+1,1):-1)
  end function top_part
  function evens(a) result(p)
    integer, intent(in) :: a(:)
    integer, pointer :: p(:)
    integer :: i, k
    k = count(mod(a, 2) == 0)
    allocate(p(k))
    k = 0
    do i = 1, size(a)
      if (mod(a(i), 2) == 0) then
        k = k + 1
        p(k) = a(i)
      end if
    end do
  end function evens
  function biggest(s) result(p)
    type(istack), intent(in), target :: s
    integer, pointer :: p
    integer :: i
    p => s%v(1)
    do i = 2, s%n
      if (s%v(i) > p) p => s%v(i)
    end do
  end function biggest
end module stack_mod

program user_ptr_results
  use stack_mod
  implicit none
  type(istack), target :: st
  integer, pointer :: tp(:), ev(:), big
  integer :: i
  do i = 1, 11
    call spush(st, mod(i*7, 13))
  end do
  write(*,'(a,i3,i3)') 'n/cap', st%n, size(st%v)
  write(*,'(11i4)') st%v(1:st%n)
  tp => top_part(st, 4)
  write(*,'(a,4i4)') 'top4', tp
  write(*,'(a,i3)') 'size top 20', size(top_part(st, 20))
  ev => evens(st%v(1:st%n))
  write(*,'(a,i3,a,20i4)') 'evens', size(ev), ':', ev
  write(*,'(a,i4)') 'sum evens', sum(evens((/ 1, 2, 3, 4, 5, 6 /)))
  deallocate(ev)
  big => biggest(st)
  write(*,'(a,i4)') 'biggest', big
  big = -big
  write(*,'(11i4)') st%v(1:st%n)
  write(*,'(a,i4,i4)') 'pops', spop(st), spop(st)
  write(*,'(a,i3)') 'n', st%n
  tp => top_part(st, 2)
  tp = 0
  write(*,'(11i4)') st%v(1:st%n)
  deallocate(st%v)
  write(*,'(a,l2)') 'assoc', associated(st%v)
end program user_ptr_results
