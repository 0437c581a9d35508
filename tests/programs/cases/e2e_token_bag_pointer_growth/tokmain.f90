program token_report
  use toklist
  implicit none
  character(len=80) :: lines(5)
  type(tokbag) :: bag
  integer :: i, k, counts(4), lastnum
  real(8) :: total
  character(len=7), parameter :: kname(4) = (/ 'word   ', 'integer', 'real   ', 'punct  ' /)
  character(len=toklen) :: longest
  type(token), pointer :: view(:)

  lines(1) = 'alpha = 12 + 3.5e1 * (beta, -7)'
  lines(2) = '  rate;0.125;  count 42  '
  lines(3) = 'x=+19 y=-2.5 z=1e-3'
  lines(4) = ''
  lines(5) = 'averyveryverylongidentifiername_that_spills_past_32 9'

  counts = 0
  total = 0.0d0
  do i = 1, size(lines)
     call tokenize(lines(i), bag)
     print '(a,i1,a,i3,a,i3)', 'line ', i, ': tokens so far', bag%n, ' capacity', size(bag%t)
  end do
  print '(a,i2)', 'reallocations:', bag%grows

  longest = ''
  lastnum = 0
  do k = 1, bag%n
     block_kind: if (.true.) then
        counts(bag%t(k)%kind) = counts(bag%t(k)%kind) + 1
     end if block_kind
     if (bag%t(k)%kind == 2 .or. bag%t(k)%kind == 3) then
        total = total + numeric_value(bag%t(k))
        lastnum = k
     end if
     if (len_trim(bag%t(k)%text) > len_trim(longest)) longest = bag%t(k)%text
     write (*, '(i3,1x,a7,1x,i3,2x,a)') k, kname(bag%t(k)%kind), bag%t(k)%col, trim(bag%t(k)%text)
  end do
  do k = 1, 4
     print '(a7,a,i3)', kname(k), ':', counts(k)
  end do
  print '(a,f14.6)', 'sum of numbers:', total
  print '(a,a,a,i3)', 'longest "', trim(longest), '" length', len_trim(longest)
  print '(a,i3)', 'last number at', lastnum

  view => bag%t(1:bag%n:3)
  print '(a,i3)', 'every third:', size(view)
  print '(8(a,1x))', (trim(view(k)%text), k = 1, size(view))
  print '(a,i3)', 'first "=" at', first_of(bag, '=')
  print '(a,i3)', 'first "zz" at', first_of(bag, 'zz')
  call bag_free(bag)
  print '(a,l2)', 'freed:', .not. associated(bag%t)
contains
  integer function first_of(b, s)
    type(tokbag), intent(in) :: b
    character(len=*), intent(in) :: s
    integer :: j
    first_of = 0
    do j = 1, b%n
       if (b%t(j)%text == s) then
          first_of = j
          return
       end if
    end do
  end function first_of
end program token_report
