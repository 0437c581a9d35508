module q
  implicit none
  type temp
     real :: k = 273.15
  end type temp
  type celsius
     real :: c = 0.0
  end type celsius
  type bag
     character(len=32), pointer :: t(:) => null()
     integer :: n = 0
  end type bag
  interface assignment(=)
     module procedure c_to_t, t_from_str
  end interface
  interface operator(.approx.)
     module procedure ap
  end interface
  interface operator(.hotter.)
     module procedure hot
  end interface
contains
  elemental subroutine c_to_t(t, c)
    type(temp), intent(out) :: t
    type(celsius), intent(in) :: c
    t%k = c%c + 273.15
  end subroutine
  elemental subroutine t_from_str(t, s)
    type(temp), intent(out) :: t
    character(len=*), intent(in) :: s
    integer :: ios
    read (s, *, iostat=ios) t%k
    if (ios /= 0) t%k = -1.0
  end subroutine
  elemental logical function ap(a, b)
    type(temp), intent(in) :: a, b
    ap = abs(a%k - b%k) < 0.01
  end function
  elemental logical function hot(a, b)
    type(temp), intent(in) :: a, b
    hot = a%k > b%k
  end function
  subroutine add(b, s)
    type(bag), intent(inout) :: b
    character(len=*), intent(in) :: s
    character(len=32), pointer :: nt(:)
    if (.not. associated(b%t)) allocate(b%t(1))
    if (b%n == size(b%t)) then
       allocate(nt(size(b%t) + 2))
       nt(1:b%n) = b%t
       deallocate(b%t)
       b%t => nt
    end if
    b%n = b%n + 1
    b%t(b%n) = s
  end subroutine
end module q

program where_assignment_bags
  use q
  implicit none
  type(temp) :: ts(6), ref(6)
  type(celsius) :: cs(6)
  type(bag) :: bags(3)
  character(len=60) :: line
  integer :: i, k, p
  real :: vals(5)

  cs%c = (/ -40.0, 0.0, 21.5, 100.0, 37.0, -273.15 /)
  ts = temp(300.0)
  where (cs%c > -50.0) ts = cs
  print '(6f9.2)', ts%k
  ref = (/ '233.15', '273.15', 'warm  ', '373.15', '310.15', '0     ' /)
  print '(6f9.2)', ref%k
  print '(6l2)', ts .approx. ref
  where (.not. (ts .approx. ref)) ts = (/ ('1e2', i = 1, 6) /)
  print '(6f9.2)', ts%k
  print '(6l2)', ts .hotter. ref
  print '(i2)', count(ts .hotter. temp(250.0))

  line = 'a:1.5,2  b:3/ c:,7 x'
  k = 1
  p = 1
  do i = 1, len_trim(line)
     if (line(i:i) == ' ') then
        k = min(k + 1, 3)
     else
        call add(bags(k), line(i:i))
     end if
  end do
  do k = 1, 3
     print '(i2,i3,1x,10a)', k, bags(k)%n, (trim(bags(k)%t(i)), i = 1, bags(k)%n)
  end do
  vals = -9.0
  read (line(3:), *) vals(1:2)
  read (line(12:), *) vals(3:5)
  print '(5f7.2)', vals
  vals = -9.0
  read (line(17:), *) vals(4:5)
  print '(5f7.2)', vals
end program where_assignment_bags
