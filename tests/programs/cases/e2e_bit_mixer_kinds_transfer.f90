module bit_mixer
  implicit none
  integer, parameter :: k1 = selected_int_kind(2), k2 = selected_int_kind(4)
  integer, parameter :: k4 = selected_int_kind(9), k8 = selected_int_kind(18)
contains
  ! one round on a 64-bit block: rotate halves, swap bit fields, add key
  function round64(x, key) result(y)
    integer(k8), intent(in) :: x, key
    integer(k8) :: y, hi, lo
    hi = ibits(x, 32, 32)
    lo = ibits(x, 0, 32)
    lo = ishftc(lo, 7, 32)
    hi = ieor(hi, lo)
    hi = ishftc(hi, -11, 32)
    y = ior(ishft(lo, 32), hi)
    call mvbits(x, 8, 8, y, 48)
    y = ieor(y, key)
  end function round64
  function mix32(x, r) result(y)
    integer(k4), intent(in) :: x
    integer, intent(in) :: r
    integer(k4) :: y
    y = ishftc(x, r)
    y = ieor(y, ishft(y, -13))
    y = ieor(y, ishftc(y, 5, 16))
  end function mix32
  function mix16(x) result(y)
    integer(k2), intent(in) :: x
    integer(k2) :: y
    y = ishftc(x, 3)
    call mvbits(x, 0, 4, y, 12)
    y = not(y)
  end function mix16
  function sbox(b) result(c)
    integer(k1), intent(in) :: b
    integer(k1) :: c
    c = ieor(ishftc(b, 1), ishftc(b, -2, 4))
    if (btest(b, 7)) c = ibset(c, 0)
  end function sbox
  subroutine hexdump(label, s)
    character(*), intent(in) :: label, s
    integer :: i
    character(len=2*len(s)) :: h
    do i = 1, len(s)
       write (h(2*i-1:2*i), '(z2.2)') iachar(s(i:i))
    end do
    print '(a,1x,a)', label, h
  end subroutine hexdump
end module bit_mixer

program cipher_rounds
  use bit_mixer
  implicit none
  integer(k8) :: blk, key, keys(4), inv
  integer(k4) :: w, words(2)
  integer(k2) :: h
  integer(k1) :: b, bytes(8)
  character(len=8) :: c8
  character(len=4) :: c4
  integer :: i, pop
  blk = 81985529216486895_k8        ! 0123456789ABCDEF
  key = -6148914691236517206_k8     ! AAAA...
  do i = 1, 4
     keys(i) = ishftc(key, 3 * i) + i
  end do
  print '(a,z16.16)', 'block ', blk
  do i = 1, 4
     blk = round64(blk, keys(i))
     print '(a,i1,1x,z16.16)', 'round ', i, blk
  end do
  c8 = transfer(blk, c8)
  call hexdump('bytes', c8)
  bytes = transfer(blk, bytes)
  print '(a,8i5)', 'int1 ', bytes
  do i = 1, 8
     bytes(i) = sbox(bytes(i))
  end do
  print '(a,8i5)', 'sbox ', bytes
  inv = transfer(bytes, inv)
  print '(a,z16.16)', 'packed ', inv
  words = transfer(inv, words)
  print '(a,2z9.8)', 'words ', words
  do i = 1, 2
     words(i) = mix32(words(i), 9 * i)
  end do
  print '(a,2z9.8)', 'mixed ', words
  w = ieor(words(1), words(2))
  c4 = transfer(w, c4)
  call hexdump('word', c4)
  h = int(ibits(w, 4, 16), k2)
  print '(a,z4.4,1x,i7)', 'half ', h, h
  h = mix16(h)
  print '(a,z4.4,1x,i7)', 'mix16 ', h, h
  b = int(ibits(h, 3, 8), k1)
  print '(a,z2.2,1x,i4,1x,z2.2)', 'byte ', b, b, sbox(b)
  pop = 0
  do i = 0, 63
     if (btest(blk, i)) pop = pop + 1
  end do
  print '(a,i0)', 'popcount ', pop
  print '(a,z16.16)', 'ishftc 64 ', ishftc(blk, 17)
  print '(a,z16.16)', 'ishftc part ', ishftc(blk, -5, 20)
  print '(a,z16.16)', 'not ', not(blk)
  print '(a,i0,1x,i0)', 'bit_size ', bit_size(b), bit_size(blk)
end program cipher_rounds
