program huff_main
  use huffman
  implicit none
  character(len=200) :: line
  character(len=4000) :: text
  character(len=40000) :: bits
  character(len=maxcode) :: codes(0:255)
  integer :: lens(0:255), freq(0:255)
  type(tree_t) :: t
  integer :: ios, n, i, nbits, nlines, s, total
  character(len=4000) :: back
  character(len=8) :: byte
  integer :: packed(500), np, b
  real :: ratio

  text = ' '
  n = 0
  nlines = 0
  do
    read(*, '(a)', iostat=ios) line
    if (ios /= 0) exit
    nlines = nlines + 1
    i = len_trim(line)
    text(n+1:n+i+1) = line(1:i)//'|'
    n = n + i + 1
  end do
  write(*,'(a,i4,a,i5,a)') 'read ', nlines, ' lines, ', n, ' characters'

  freq = 0
  do i = 1, n
    freq(ichar(text(i:i))) = freq(ichar(text(i:i))) + 1
  end do
  write(*,'(a,i4)') 'distinct symbols: ', count(freq > 0)

  call build_tree(freq, t)
  call make_codes(t, codes, lens)
  write(*,'(a,i4,a,i6)') 'tree nodes: ', t%nnodes, '  root weight: ', t%weight(t%root)

  total = 0
  do s = 0, 255
    if (freq(s) > 0) then
      write(*,'(3x,a1,a,i4,2x,i3,2x,a)') achar(s), ' :', freq(s), lens(s), trim(codes(s))
      total = total + freq(s) * lens(s)
    end if
  end do

  call encode(text(1:n), codes, lens, bits, nbits)
  write(*,'(a,i6,a,i6)') 'encoded bits: ', nbits, '  expected: ', total

  ! pack into bytes, most significant bit first
  np = (nbits + 7) / 8
  do i = 1, np
    byte = bits(8*i-7:8*i)
    b = 0
    do s = 1, 8
      b = 2*b
      if (byte(s:s) == '1') b = ior(b, 1)
    end do
    packed(i) = b
  end do
  write(*,'(a,i5,a)') 'packed into ', np, ' bytes; first bytes:'
  write(*,'(8(1x,z2.2))') packed(1:min(np,16))
  ratio = real(np) / real(n)
  write(*,'(a,f6.3)') 'ratio: ', ratio

  back = decode(t, bits(1:nbits), n)
  if (back(1:n) == text(1:n)) then
    write(*,'(a)') 'round trip ok'
  else
    write(*,'(a)') 'round trip FAILED'
  end if
  ! rebuild lines from the decoded text
  i = 1
  do while (i <= n)
    s = index(back(i:n), '|')
    write(*,'(a,a,a)') '> ', back(i:i+s-2), '<'
    i = i + s
  end do
end program huff_main
