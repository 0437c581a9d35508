module textutil
  implicit none
  integer, parameter :: maxw = 40
contains
  function upper(s) result(r)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: r
    integer :: i, c
    r = s
    do i = 1, len(s)
       c = iachar(s(i:i))
       if (c >= iachar('a') .and. c <= iachar('z')) r(i:i) = achar(c - 32)
    end do
  end function upper
  function reverse_words(s) result(r)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: r
    character(len=len(s)) :: rest
    integer :: k
    r = ''
    rest = adjustl(s)
    do while (len_trim(rest) > 0)
       k = index(rest, ' ')
       if (len_trim(r) == 0) then
          r = rest(1:k-1)
       else
          r = rest(1:k-1) // ' ' // trim(r)
       end if
       rest = adjustl(rest(k:))
    end do
  end function reverse_words
  integer function count_words(s)
    character(len=*), intent(in) :: s
    integer :: i
    logical :: inword
    count_words = 0
    inword = .false.
    do i = 1, len_trim(s)
       if (scan(s(i:i), ' ,;.') > 0) then
          inword = .false.
       else if (.not. inword) then
          inword = .true.
          count_words = count_words + 1
       end if
    end do
  end function count_words
  subroutine split_csv(line, fields, n)
    character(len=*), intent(in) :: line
    character(len=*), intent(out) :: fields(:)
    integer, intent(out) :: n
    integer :: p, q
    n = 0
    p = 1
    do
       q = scan(line(p:), ',')
       n = n + 1
       if (q == 0) then
          fields(n) = adjustl(line(p:))
          exit
       end if
       fields(n) = adjustl(line(p:p+q-2))
       p = p + q
       if (n == size(fields)) exit
    end do
  end subroutine split_csv
end module textutil

program text
  use textutil
  implicit none
  character(len=80) :: line, buf
  character(len=16) :: fields(6), key
  integer :: n, i, ios, ival, irec, nrec
  real :: x, y
  character(len=12) :: title
  integer :: npts
  real :: scale(3)
  logical :: verbose
  namelist /params/ title, npts, scale, verbose
  type rec_t
     integer :: id
     real :: val
     character(len=8) :: tag
  end type rec_t
  type(rec_t) :: r, rin

  title = 'none'; npts = 0; scale = 1.0; verbose = .false.
  read (*, nml=params)
  write (*, '(a,a,a,i0)') 'title=', trim(title), ' npts=', npts
  write (*, '(a,3f6.2,a,l1)') 'scale=', scale, ' verbose=', verbose

  do
     read (*, '(a)', iostat=ios) line
     if (ios /= 0) exit
     if (line(1:1) == '#') cycle
     if (index(line, ',') > 0) then
        call split_csv(line, fields, n)
        write (*, '(i0,a,6(a,"|"))') n, ' fields: ', (trim(fields(i)), i = 1, n)
        read (fields(2), *) ival
        read (fields(3), *) x
        write (*, '(a,i5,f8.3)') '  parsed', ival * 2, x / 2
     else
        write (*, '(a,i0,a,a)') 'words=', count_words(line), ' upper=', trim(upper(line))
        write (*, '(a,a)') '  reversed: ', trim(reverse_words(line))
     end if
  end do

  ! internal files
  write (buf, '(a,i4.4,a,f7.2)') 'run', 17, ':', 3.14159
  write (*, '(a)') '[' // trim(buf) // ']'
  read (buf(4:7), '(i4)') ival
  read (buf(9:), *) y
  write (*, '(i0,1x,f5.2)') ival + 1, y * 2
  key = adjustr('abc')
  write (*, '(a,i0,a,i0)') '"' // key // '" len_trim=', len_trim(key), ' idx=', index(key, 'c', back=.true.)
  write (*, '(a,i0)') 'verify=', verify('12a45', '0123456789')

  ! direct access
  open (10, file='recs.dat', access='direct', form='unformatted', recl=64, status='replace')
  do irec = 1, 5
     r%id = irec * 11
     r%val = real(irec) ** 1.5
     write (r%tag, '(a,i0)') 'rec', irec
     write (10, rec=irec) r
  end do
  do irec = 5, 1, -2
     read (10, rec=irec) rin
     write (*, '(i4,f9.4,1x,a)') rin%id, rin%val, rin%tag
  end do
  close (10, status='delete')

  ! unformatted sequential
  open (11, file='seq.dat', form='unformatted', status='replace')
  write (11) 3, (/ 1.5, 2.5, 3.5 /)
  write (11) 'hello world     '
  close (11)
  open (11, file='seq.dat', form='unformatted', status='old')
  read (11) nrec, scale
  read (11) line(1:16)
  close (11, status='delete')
  write (*, '(i2,3f5.1,1x,a)') nrec, scale, line(1:11)

  ! formatted sequential with backspace
  open (12, file='fmt.txt', status='replace')
  do i = 1, 3
     write (12, '(a,i2)') 'line', i
  end do
  rewind (12)
  read (12, '(a)') line
  read (12, '(a)') line
  backspace (12)
  read (12, '(4x,i2)') ival
  close (12, status='delete')
  write (*, '(a,i3)') 'backspaced read', ival
end program text
