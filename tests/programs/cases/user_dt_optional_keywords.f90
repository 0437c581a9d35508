! OPTIONAL arguments and keywords: PRESENT tests, optional arguments
! passed on to other optional dummies, optional arrays, derived types and
! CHARACTER, keyword calls in any order, and defaults taken when absent.
module report_opts
  implicit none
  type style
    character(len=8) :: fmt = 'f8.3'
    integer :: per_line = 4
    logical :: numbered = .false.
  end type style
contains
  subroutine print_vec(v, title, st, first, last, total)
    real, intent(in) :: v(:)
    character(len=*), intent(in), optional :: title
    type(style), intent(in), optional :: st
    integer, intent(in), optional :: first, last
    real, intent(out), optional :: total
    type(style) :: s
    integer :: i1, i2, i, k
    character(len=40) :: f
    if (present(st)) s = st
    i1 = 1
    i2 = size(v)
    if (present(first)) i1 = max(first, 1)
    if (present(last)) i2 = min(last, size(v))
    if (present(title)) then
      write (*, '(a,":")') title
    else
      write (*, '(a)') '(untitled):'
    end if
    k = 0
    do i = i1, i2
      if (s%numbered) then
        f = '(1x,i2,"=",' // trim(s%fmt) // ')'
        write (*, f, advance='no') i, v(i)
      else
        f = '(' // trim(s%fmt) // ')'
        write (*, f, advance='no') v(i)
      end if
      k = k + 1
      if (mod(k, s%per_line) == 0) write (*, *)
    end do
    if (mod(k, s%per_line) /= 0 .or. k == 0) write (*, *)
    if (present(total)) total = sum(v(i1:i2))
  end subroutine print_vec

  real function scaled_sum(v, scale, mask)
    real, intent(in) :: v(:)
    real, intent(in), optional :: scale
    logical, intent(in), optional :: mask(:)
    real :: f
    f = 1.0
    if (present(scale)) f = scale
    if (present(mask)) then
      scaled_sum = f * sum(v, mask=mask)
    else
      scaled_sum = f * sum(v)
    end if
  end function scaled_sum

  ! passes its own optional arguments on, present or not
  subroutine wrapper(v, title, first, last)
    real, intent(in) :: v(:)
    character(len=*), intent(in), optional :: title
    integer, intent(in), optional :: first, last
    real :: t
    call print_vec(v, title, first=first, last=last, total=t)
    write (*, '(a,f8.2,a,l1,l1,l1)') '  total', t, '  present:', present(title), &
         present(first), present(last)
  end subroutine wrapper

  integer function count_opt(a, b, c, d)
    integer, intent(in), optional :: a, b, c, d
    count_opt = 0
    if (present(a)) count_opt = count_opt + 1
    if (present(b)) count_opt = count_opt + 10
    if (present(c)) count_opt = count_opt + 100
    if (present(d)) count_opt = count_opt + 1000
  end function count_opt

  recursive integer function chain(n, acc) result(r)
    integer, intent(in) :: n
    integer, intent(in), optional :: acc
    integer :: a
    a = 0
    if (present(acc)) a = acc
    if (n == 0) then
      r = a
    else
      r = chain(n - 1, acc=a + n)
    end if
  end function chain
end module report_opts

program optional_keywords
  use report_opts
  implicit none
  real :: v(10), tot
  type(style) :: wide
  integer :: i

  v = (/ (0.5 * i * i, i = 1, 10) /)
  call print_vec(v)
  call print_vec(v, 'first three', last=3)
  call print_vec(title='middle', v=v, first=4, last=7, total=tot)
  write (*, '(a,f8.2)') 'middle total', tot
  wide = style('f7.1', 5, .true.)
  call print_vec(v, st=wide, title='numbered')
  call print_vec(v(10:1:-2), 'reversed evens', style('es10.2', 2, .false.))
  call print_vec(v, 'empty range', first=8, last=3)

  write (*, '(a,f8.2)') 'sum           ', scaled_sum(v)
  write (*, '(a,f8.2)') 'sum scaled    ', scaled_sum(v, 0.1)
  write (*, '(a,f8.2)') 'sum masked    ', scaled_sum(v, mask=v > 10.0)
  write (*, '(a,f8.2)') 'sum both      ', scaled_sum(mask=mod(nint(v * 2.0), 3) == 0, v=v, scale=2.0)

  call wrapper(v(1:4))
  call wrapper(v, 'wrapped', last=2)
  call wrapper(v, first=9)

  write (*, '(a,5i6)') 'count_opt', count_opt(), count_opt(1), count_opt(b=2), &
       count_opt(d=1, a=2), count_opt(1, 2, 3, 4)
  write (*, '(a,2i6)') 'chain', chain(10), chain(4, 100)
end program optional_keywords
