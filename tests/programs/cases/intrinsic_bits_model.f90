! Intrinsics a user meets: bits, the real model, kinds, clocks, random
! numbers (properties only) and TRANSFER.
program intrinsic_bits_model
  implicit none
  integer, parameter :: i1 = selected_int_kind(2), i2 = selected_int_kind(4)
  integer, parameter :: i4 = selected_int_kind(9), i8 = selected_int_kind(18)
  integer, parameter :: r4 = selected_real_kind(6), r8 = selected_real_kind(15)
  integer :: i, j, n, m, k, bad
  integer :: vals(8), cnt, rate, cmax, cnt2
  integer(i8) :: big
  integer(i2) :: h
  integer(i1) :: b
  character(len=8) :: date
  character(len=10) :: time
  character(len=5) :: zone
  real(r4) :: x4, y4
  real(r8) :: x8, y8, harvest(1000), mean
  integer, allocatable :: seed(:), seed2(:)
  real(r8) :: first(5), again(5)
  character(len=4) :: word
  integer :: iw, parts(2)
  real(r4) :: rparts(2)
  logical :: inrange
  integer :: pibits
  data pibits /z'40490FDB'/

  write (*, '(a,8i4)') 'kinds:', i1, i2, i4, i8, r4, r8, selected_int_kind(40), &
                       selected_real_kind(40)
  write (*, '(a,2i4)') 'real kinds by range:', selected_real_kind(r=30), selected_real_kind(p=7, r=300)

  ! bits
  n = 179    ! 1011 0011
  write (*, '(a,5i6)') 'ibits:', ibits(n, 0, 4), ibits(n, 4, 4), ibits(n, 2, 5), ibits(-1, 28, 4), ibits(n, 7, 1)
  write (*, '(a,4i12)') 'ishftc:', ishftc(n, 4, 8), ishftc(n, -3, 8), ishftc(n, 1), ishftc(1, -1)
  write (*, '(a,4i12)') 'ishft:', ishft(n, 3), ishft(n, -3), ishft(-1, -28), ishft(1, 31)
  write (*, '(a,8l2)') 'btest:', (btest(n, i), i = 0, 7)
  m = 0
  call mvbits(n, 0, 4, m, 8)
  call mvbits(n, 4, 4, m, 0)
  write (*, '(a,i8,b20.16)') 'mvbits:', m, m
  write (*, '(a,4i8)') 'iand/ior/ieor/not:', iand(n, 60), ior(n, 1024), ieor(n, 255), not(n)
  write (*, '(a,3i8)') 'ibset/ibclr:', ibset(n, 10), ibclr(n, 0), ibclr(n, 7)
  write (*, '(a,z10,o14,b10)') 'z/o/b:', n, n, n
  b = 100_i1
  h = 30000_i2
  write (*, '(a,i6,i8)') 'ishftc small kinds:', ishftc(b, 2, 8), ishftc(h, -4, 16)
  write (*, '(a,i8,i12)') 'bit_size:', bit_size(b), bit_size(big)
  big = ishft(1_i8, 40) + 5_i8
  write (*, '(a,i20,i4)') 'big:', big, ibits(big, 40, 3)

  ! the real model
  x4 = 1.0
  x8 = 1d0
  write (*, '(a,2es16.8)') 'nearest 1 r4:', nearest(x4, 1.0), nearest(x4, -1.0)
  write (*, '(a,2es24.15)') 'nearest 1 r8:', nearest(x8, 1d0), nearest(x8, -1d0)
  write (*, '(a,es16.8,es24.15)') 'spacing:', spacing(x4), spacing(x8)
  write (*, '(a,es16.8,es24.15)') 'spacing 1000:', spacing(1000.0), spacing(1000d0)
  write (*, '(a,4i6)') 'exponent:', exponent(x4), exponent(10.0), exponent(0.1d0), exponent(0d0)
  write (*, '(a,3f14.10)') 'fraction:', fraction(10.0), fraction(0.1d0), fraction(-3d0)
  write (*, '(a,3es16.8)') 'scale:', scale(1.5, 4), scale(1.5d0, -3), scale(-0.75d0, 10)
  y8 = 3d0
  write (*, '(a,2es16.8)') 'set_exponent:', set_exponent(10.0, 2), set_exponent(y8 / 30d0, 0)
  write (*, '(a,es16.8,es24.15)') 'rrspacing:', rrspacing(3.0), rrspacing(3d0)
  write (*, '(a,2es16.8)') 'tiny/huge r4:', tiny(x4), huge(x4)
  write (*, '(a,2es24.15)') 'tiny/huge r8:', tiny(x8), huge(x8)
  write (*, '(a,2es16.8)') 'epsilon:', epsilon(x4), real(epsilon(x8), r4)
  write (*, '(a,6i7)') 'model:', digits(x4), digits(x8), minexponent(x4), maxexponent(x8), &
                       radix(x4), range(x8)
  y4 = 3.0
  y8 = 3d0
  write (*, '(a,l2,l2)') 'x = fraction*2**exp:', &
      scale(fraction(y4), exponent(y4)) == y4, scale(fraction(y8), exponent(y8)) == y8

  ! clocks: only properties
  call date_and_time(date, time, zone, vals)
  inrange = vals(1) >= 2000 .and. vals(2) >= 1 .and. vals(2) <= 12 .and. vals(3) >= 1 &
            .and. vals(3) <= 31 .and. vals(5) >= 0 .and. vals(5) <= 23 .and. vals(8) >= 0 &
            .and. vals(8) <= 999
  write (*, '(a,l2,2i3)') 'date_and_time:', inrange, len_trim(date), len_trim(time)
  read (date(1:4), '(i4)') k
  write (*, '(a,l2)') 'date matches values:', k == vals(1)
  call system_clock(cnt, rate, cmax)
  call system_clock(cnt2)
  write (*, '(a,3l2)') 'system_clock:', rate > 0, cmax > 0, cnt2 >= cnt .or. cnt2 < cnt

  ! random numbers: put a seed, check repeatability and properties
  call random_seed(size=n)
  allocate (seed(n), seed2(n))
  seed = (/ (1234 + 17 * i, i = 1, n) /)
  call random_seed(put=seed)
  call random_number(first)
  call random_number(harvest)
  call random_seed(put=seed)
  call random_number(again)
  call random_seed(get=seed2)
  write (*, '(a,l2)') 'repeatable:', all(first == again)
  write (*, '(a,l2)') 'in [0,1):', all(harvest >= 0d0 .and. harvest < 1d0)
  mean = sum(harvest) / size(harvest)
  write (*, '(a,l2)') 'mean near 1/2:', abs(mean - 0.5d0) < 0.05d0
  bad = 0
  do i = 1, 10
    j = count(harvest >= (i - 1) / 10d0 .and. harvest < i / 10d0)
    if (j < 60 .or. j > 140) bad = bad + 1
  end do
  write (*, '(a,i3)') 'deciles out of range:', bad
  write (*, '(a,l2)') 'seed size positive:', n > 0

  ! TRANSFER
  word = 'ABCD'
  iw = transfer(word, iw)
  write (*, '(a,z10)') 'transfer chars:', iw
  write (*, '(a,a)') 'transfer back:', transfer(iw, word)
  write (*, '(a,z10)') 'transfer 1.0:', transfer(1.0, 0)
  write (*, '(a,f6.2)') 'transfer bits:', transfer(pibits, 1.0)
  parts = transfer(1d0, parts)
  write (*, '(a,2z10)') 'transfer r8 words:', parts
  rparts = transfer((/ 1.5, -2.25 /), rparts)
  write (*, '(a,2f8.3)') 'transfer array:', rparts
  write (*, '(a,i4)') 'transfer size:', size(transfer('abcdefgh', (/ 0 /)))
  write (*, '(a,2i3)') 'ichar/iachar:', ichar(transfer(65, 'a')), iachar('z')
end program intrinsic_bits_model
