! NULL() and NULL(mold) as actual arguments of POINTER dummies: scalar and
! array, CHARACTER and derived type, OPTIONAL, and a generic told apart by
! the MOLD's type and rank.
module user_ptr_null_mod
  implicit none
  type item
    integer :: k = 5
  end type item
  interface which
    module procedure which_int, which_real2
  end interface
contains
  subroutine which_int(p)
    integer, pointer :: p(:)
    write(*,'(a,l2)') 'int', associated(p)
  end subroutine which_int
  subroutine which_real2(p)
    real, pointer :: p(:,:)
    write(*,'(a,l2)') 'real2', associated(p)
  end subroutine which_real2
  integer function tally(a, b, c, d)
    real, pointer :: a(:,:)
    character(len=*), pointer :: b
    type(item), pointer :: c(:)
    type(item), pointer, optional :: d
    tally = 0
    if (associated(a)) tally = tally + 1
    if (associated(b)) tally = tally + 10
    if (associated(c)) tally = tally + 100
    if (present(d)) then
      tally = tally + 1000
      if (associated(d)) tally = tally + 10000 * d%k
    end if
  end function tally
  subroutine lengths(s, t)
    character(len=*), pointer :: s
    character(len=3), pointer :: t(:)
    if (associated(s)) then
      write(*,'(a,i3,1x,a)') 's', len(s), s
    else
      write(*,'(a)') 's null'
    end if
    write(*,'(a,l2)') 't', associated(t)
  end subroutine lengths
end module user_ptr_null_mod

program user_ptr_null_actuals
  use user_ptr_null_mod
  implicit none
  integer, pointer :: ip(:)
  real, pointer :: rp(:,:)
  character(len=4), pointer :: cp
  character(len=4), target :: ct
  character(len=3), pointer :: cs(:)
  type(item), pointer :: tp(:), ts
  allocate(rp(2,2), tp(1), ts)
  ts%k = 2
  ct = 'abcd'
  cp => ct
  call which(null(ip))
  call which(null(rp))
  write(*,'(i6)') tally(null(), null(), null())
  write(*,'(i6)') tally(rp, cp, tp, null())
  write(*,'(i6)') tally(rp, null(), tp, ts)
  write(*,'(i6)') tally(null(rp), cp, null(tp), ts) + tally(rp, cp, tp)
  write(*,'(i6)') 1 + tally(null(rp), null(cp), null(tp), null(ts))
  call lengths(null(), null())
  call lengths(cp, null(cs))
  allocate(cs(2))
  call lengths(null(cp), cs)
end program user_ptr_null_actuals
