! CHARACTER components of derived-type arrays: substrings of component
! sections (a%name(1:1), a(2:4)%code(2:3)) read and assigned, elementwise
! concatenation and LEN_TRIM, ADJUSTR and INDEX of component arrays,
! comparisons for a selection sort, and character components as internal
! files.
module roster_mod
  implicit none
  type member
    character(len=10) :: first
    character(len=12) :: last
    character(len=4) :: code
  end type member
contains
  subroutine sort_by_last(a)
    type(member), intent(inout) :: a(:)
    type(member) :: t
    integer :: i, j, k
    do i = 1, size(a) - 1
      k = i
      do j = i + 1, size(a)
        if (a(j)%last < a(k)%last .or. (a(j)%last == a(k)%last .and. a(j)%first < a(k)%first)) k = j
      end do
      if (k /= i) then
        t = a(i)
        a(i) = a(k)
        a(k) = t
      end if
    end do
  end subroutine sort_by_last
end module roster_mod

program char_components
  use roster_mod
  implicit none
  type(member) :: r(5)
  character(len=23) :: full(5)
  character(len=2) :: initials(5)
  integer :: i, lens(5)

  r(1) = member('Grace', 'Hopper', 'C001')
  r(2) = member('Alan', 'Turing', 'C002')
  r(3) = member('Ada', 'Lovelace', 'C003')
  r(4) = member('Edsger', 'Dijkstra', 'C004')
  r(5) = member('Ada', 'Byron', 'C005')

  initials = r%first(1:1) // r%last(1:1)
  write (*, '(a,5(1x,a))') 'initials', initials
  full = trim_join(r)
  do i = 1, 5
    write (*, '(a,"|")') full(i)
  end do
  lens = len_trim(r%last)
  write (*, '(a,5i3)') 'len_trim last', lens
  write (*, '(a,5i3)') 'index of a', index(r%last, 'a')
  write (*, '(5("[",a,"]"))') adjustr(r%first)
  r(2:4)%code(2:3) = 'XY'
  write (*, '(a,5(1x,a))') 'codes', r%code
  r%code(4:4) = r%last(2:2)
  write (*, '(a,5(1x,a))') 'codes', r%code
  write (*, '(a,5l2)') 'first is Ada', r%first == 'Ada'
  write (*, '(a,5l2)') 'last > M', r%last > 'M'
  call sort_by_last(r)
  write (*, '(a,5(1x,a))') 'sorted', (trim(r(i)%last), i = 1, 5)
  write (r(1)%code, '(i4.4)') 42
  read (r(2)%code(2:3), '(a2)') r(3)%code(1:2)
  write (*, '(a,5(1x,a))') 'codes', r%code
  write (*, '(a,a)') 'longest first name: ', r(maxloc(len_trim(r%first), 1))%first
contains
  function trim_join(a) result(s)
    type(member), intent(in) :: a(:)
    character(len=23) :: s(size(a))
    integer :: k
    do k = 1, size(a)
      s(k) = trim(a(k)%first) // ' ' // a(k)%last
    end do
  end function trim_join
end program char_components
